#ifndef TESTS_CONSUMER_GAME_TABLE_H_
#define TESTS_CONSUMER_GAME_TABLE_H_

// The dice on a game's table: a file-scope collection named dice.

// Adds `howMany` dice with `sides` sides to the table and returns how many
// it then holds, or -1 when the add fails.
int dealToTable(int howMany, int sides);

// Releases every die on the table.
void clearTable();

#endif  // TESTS_CONSUMER_GAME_TABLE_H_
