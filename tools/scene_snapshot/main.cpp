// Writes the snapshot of the shipped scenes and templates that tests/tools compares the data with:
//   scene_snapshot [FILE]   (default tests/data/snapshot.json, relative to the working folder)
#include "app/showroom/TypeRegistry.h"
#include "tools/scene_snapshot/SceneSnapshot.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : "tests/data/snapshot.json";
    RegisterAllTypes();
    const engine::Json snapshot = SceneSnapshot::Take(SceneSnapshot::Shipped());
    std::ofstream out(file);
    out << SceneSnapshot::Text(snapshot);
    if (!out) {
        std::cerr << "could not write " << file << '\n';
        return 1;
    }
    std::cout << "wrote " << file << '\n';
    return 0;
}
