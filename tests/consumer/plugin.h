#ifndef TESTS_CONSUMER_PLUGIN_H_
#define TESTS_CONSUMER_PLUGIN_H_

// Returns whether a collection made inside this shared library adds and
// counts its dice.
bool pluginRolls();

#endif  // TESTS_CONSUMER_PLUGIN_H_
