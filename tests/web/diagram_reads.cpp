// The native side of the module's diagram comparison: loads a diagram file
// and prints, as one JSON object, its canonical text and every read the
// module gives (shapes, connectors, geometry), written by the same code
// the module uses.
//   diagram_reads DOC.json
#include <fstream>
#include <iostream>
#include <sstream>

#include "diagram_json.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: diagram_reads DOC.json\n";
    return 2;
  }
  using namespace pavlshape;
  try {
    const diagram::Diagram d = diagram::Diagram::Load(argv[1]);
    nlohmann::json shapes = nlohmann::json::object(), connectors = nlohmann::json::object(),
                   geometry = nlohmann::json::object();
    for (const std::string& id : d.ShapeIds()) {
      shapes[id] = web::ShapeJson(d.shape(id));
      geometry[id] = web::GeometryJson(d.geometry(id));
    }
    for (const std::string& id : d.ConnectorIds()) connectors[id] = web::ConnectorJson(d.connector(id));
    const nlohmann::json out = {
        {"json", d.ToJson()}, {"shapes", shapes}, {"connectors", connectors}, {"geometry", geometry}};
    std::cout << out.dump() << '\n';
  } catch (const std::exception& e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
  return 0;
}
