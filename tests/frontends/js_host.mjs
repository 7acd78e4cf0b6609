// The shared table of bad inputs through the JavaScript package: prints one
// result per case as JSON, {"kind", "message"} or {"ok": true}.
//   node js_host.mjs bad_inputs.json
import { readFileSync } from "node:fs";

import createPavlshape from "../web/package_p.mjs";

const value = (v) => (v === "NaN" ? NaN : v === "Infinity" ? Infinity : v === "-Infinity" ? -Infinity : v);
const ps = await createPavlshape();
const results = [];
for (const c of JSON.parse(readFileSync(process.argv[2], "utf8")).cases) {
  const [call, ...raw] = c.call;
  const a = raw.map(value);
  let s = null;
  try {
    s = ps.create(value(c.shape));
    if (call === "initialize") {
      if (!s.initialize(a)) throw s.refusal;
    } else if (call !== "create") {
      s.initialize([0, 0, 240, 160]);
      if (call === "resize") s.resize(a);
      if (call === "drag") s.drag(a[0], [a[1], a[2]]);
      if (call === "set") s.set(a[0], a[1]);
      if (call === "glyph") s.setGlyphPercent(a[0], a[1], a[2]);
      if (call === "hit") s.hitGlyph([a[0], a[1]]);
    }
    results.push({ ok: true });
  } catch (e) {
    results.push({ kind: e.kind ?? `not a ShapeError: ${e.name}`, message: e.message });
  } finally {
    s?.delete();
  }
}
process.stdout.write(JSON.stringify(results));
