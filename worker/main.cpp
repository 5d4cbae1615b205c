/*
 * Starts the worker with the process arguments and returns worker_main's result.
 */
#include "worker/worker_main.h"

int main(int argc, char** argv) { return nuvra::worker_main(argc, argv); }
