// Placeholder entry until the application delegate lands.
int main() { return 0; }
