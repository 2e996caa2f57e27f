// Program entry; replaced by the game's start-up once the engine entry exists.
int main() { return 0; }
