// Nothing runs here: the program exists to be linked with every library whole, so that a
// function or object defined in two libraries stops the link instead of being settled by
// whichever archive the linker happens to open first.
int main() { return 0; }
