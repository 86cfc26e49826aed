// Exits through SYS_EXIT with EXIT_CODE, given at build time.
int main(void) { return EXIT_CODE; }
