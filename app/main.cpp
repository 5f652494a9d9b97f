// Temporary entry point until the window and the command line land.
int main() { return 0; }
