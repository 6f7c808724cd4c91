#include <cstdio>

int main() {
    std::puts("fallblock: headless run finished");
    return 0;
}
