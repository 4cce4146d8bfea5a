/*
 * Passes the arguments, without the program name, to RunServer.
 */
#include <string>
#include <vector>

#include "ServerApp.h"

int main(int argc, char** argv) {
    return lbserver::RunServer(std::vector<std::string>(argv + 1, argv + argc));
}
