// A second definition of a function the generator's library already defines. Linked beside
// every library whole, it must stop the link: that shows the whole-program link sees every
// object of every archive, not only the ones some caller pulls in.
#include <cstdint>
#include <string>

std::string LevelName(int32_t Level) { return std::to_string(Level); }

int main() { return LevelName(0).empty() ? 1 : 0; }
