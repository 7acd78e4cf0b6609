// The package under test, with a plain message when the module is not built.
import { existsSync } from "node:fs";
import { fileURLToPath } from "node:url";

const built = new URL("../../web/dist/pavlshape-module.mjs", import.meta.url);
if (!existsSync(built)) {
  throw new Error(`${fileURLToPath(built)} is missing: build the module first (cmake --workflow --preset wasm; ./build.sh test does)`);
}
const { default: createPavlshape } = await import("../../web/pavlshape.js");
export default createPavlshape;
