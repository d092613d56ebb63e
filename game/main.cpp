/*
 * Prints one line saying there is nothing to play, then exits successfully.
 */
#include <cstdio>

int main() {
    std::puts("Steel Barrage: nothing to play yet.");
    return 0;
}
