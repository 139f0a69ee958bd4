#ifndef TESTS_CONSUMER_PLUGIN_H_
#define TESTS_CONSUMER_PLUGIN_H_

// CMake defines consumer_plugin_EXPORTS while it builds the library.
#if defined(_WIN32) && defined(consumer_plugin_EXPORTS)
#define CONSUMER_PLUGIN_API __declspec(dllexport)
#elif defined(_WIN32)
#define CONSUMER_PLUGIN_API __declspec(dllimport)
#else
#define CONSUMER_PLUGIN_API
#endif

// Makes a collection of two dice inside this shared library and returns the
// live blocks that the library's own copy of the model counts while it
// holds them: 3 (two dice and their array) whatever the program holds, or
// -1 when the add fails.
CONSUMER_PLUGIN_API long long pluginLiveBlocksWhileHolding();

#endif  // TESTS_CONSUMER_PLUGIN_H_
