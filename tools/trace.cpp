// quellmark-trace: prints the conformance trace of the game's story (every
// state from start-up on and every click in each, as the engine plays them;
// engine/trace.h tells the format):
//
//   quellmark-trace > tests/trace.txt
//
// Every edition's walk test holds its window to the committed copy.
#include "engine/trace.h"
#include "tools/write_stdout.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s > trace.txt  (takes no arguments)\n",
                     argc > 0 && argv[0] ? argv[0] : "quellmark-trace");
        return 2;
    }
    if (!quellmark::tools::writeStdout(quellmark::conformanceTrace(quellmark::story::theStory()))) {
        std::fprintf(stderr, "quellmark-trace: cannot write the trace\n");
        return 1;
    }
    return 0;
}
