// Corvane: a Gopher and Gopher+ client for the desktop.
#include "app/command_line.h"

int main(int argc, char** argv) {
    return corvane::RunCorvane(argc, argv);
}
