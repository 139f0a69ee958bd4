#ifndef TESTS_CONSUMER_PLUGIN_H_
#define TESTS_CONSUMER_PLUGIN_H_

// Rolls a collection through the model's public headers, as a library that
// uses the model would, and returns whether its count and total agree with
// its faces and every block is released afterwards.
bool modelWorks();

#endif  // TESTS_CONSUMER_PLUGIN_H_
