// lodestar: the viewer. One copy per user runs at a time; a second start ends at once and the
// running copy shows its window.

#include "viewer/ui/Startup.h"

int main(int argc, char** argv) {
    return lodestar::RunViewer(argc, argv);
}
