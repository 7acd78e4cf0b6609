// Diagrams through the package: a generated document's text and every read
// against the native library, byte for byte; the file format, edits with
// undo, queries and plain-value reads; errors and lifetimes.
//   PAVLSHAPE_CLI            the native tool (ctest sets it)
//   PAVLSHAPE_DIAGRAM_READS  the native reads program (ctest sets it)
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";

import createPavlshape from "./package_p.mjs";
import { generate } from "../../web/bench/diagram_doc.mjs";

const run = promisify(execFile);
const cli = process.env.PAVLSHAPE_CLI;
const reads = process.env.PAVLSHAPE_DIAGRAM_READS;
if (!cli || !reads) throw new Error("set PAVLSHAPE_CLI and PAVLSHAPE_DIAGRAM_READS (ctest sets them)");

const ps = await createPavlshape();
const flowText = readFileSync(new URL("../../examples/diagrams/flow.json", import.meta.url), "utf8");
const scratch = mkdtempSync(join(tmpdir(), "pavlshape-diagram-"));
process.on("exit", () => rmSync(scratch, { recursive: true, force: true }));

function twoBoxes() {
  const d = new ps.Diagram();
  d.addShape({ id: "a", shape: "rectangle", rect: [0, 0, 200, 100] });
  d.addShape({ id: "b", shape: "rectangle", rect: [400, 0, 600, 100], label: { text: "B" } });
  d.addConnector({ id: "c", from: { shape: "a", site: "right" }, to: { shape: "b", site: "left" } });
  return d;
}

function throwsLike(call, expected, label = String(call)) {
  let caught;
  try {
    call();
  } catch (e) {
    caught = e;
  }
  assert.ok(caught instanceof Error, `${label}: expected an Error, got ${caught}`);
  for (const [k, v] of Object.entries(expected)) {
    if (v instanceof RegExp) assert.match(caught[k], v, `${label}: ${k}`);
    else assert.equal(caught[k], v, `${label}: ${k}`);
  }
}

function axisAligned(points) {
  return points.every((p, i) => i === 0 || (p[0] === points[i - 1][0]) !== (p[1] === points[i - 1][1]));
}

test("a generated document gives the native library's text and reads, byte for byte", async () => {
  // Every class, rotations, adjustments, dragged callouts and connectors on
  // every site: the module's sine and cosine, outlines and routes all show.
  // Two thirds of the connectors are orthogonal, in three margins, and
  // shapes are moved after routing, so that the module's router (its
  // incremental updates, then the settling the save does) meets the native
  // one routing the loaded file from scratch.
  const d = generate(ps, 273, 180, 11);
  try {
    const connectors = d.connectorIds();
    connectors.forEach((id, i) => {
      if (i % 3 === 0) return;
      d.setRoute(id, "orthogonal");
      if (i % 3 === 2) d.setStyle(id, { margin: i % 2 ? 0 : 20 });
    });
    for (let i = 0; i < 273; i += 17) d.move([`s${i}`], 37, -23);
    const text = d.toJSON();
    const path = join(scratch, "generated.json");
    writeFileSync(path, text);
    const { stdout } = await run(reads, [path], { maxBuffer: 1 << 28 });
    const native = JSON.parse(stdout);
    assert.equal(native.json, text);
    const ids = d.shapeIds();
    assert.equal(ids.length, 273);
    let rotated = 0;
    for (const id of ids) {
      const g = d.geometry(id);
      assert.ok(g.glyphs instanceof Int32Array);
      // JSON.parse is exact, so equal texts here are equal doubles there.
      assert.equal(JSON.stringify({ ...g, glyphs: Array.from(g.glyphs) }), JSON.stringify(native.geometry[id]), id);
      assert.equal(JSON.stringify(d.shape(id)), JSON.stringify(native.shapes[id]), id);
      if (d.shape(id).rotation !== 0) ++rotated;
    }
    assert.ok(rotated > 100);
    let bent = 0;
    for (const id of connectors) {
      const c = d.connector(id);
      assert.equal(JSON.stringify(c), JSON.stringify(native.connectors[id]), id);
      if (c.route === "orthogonal" && d.routeStatus(id) === "routed") {
        assert.ok(axisAligned(c.points), id);
        if (c.points.length > 2) ++bent;
      }
    }
    assert.ok(bent > 60, `${bent} routes with bends`);
    assert.ok(text.includes('"margin": 20') && text.includes('"margin": 0'));
    // And the tool accepts it.
    await run(cli, ["check", path]);
  } finally {
    d.delete();
  }
});

test("the file text is canonical, and a refused text names its place", () => {
  const d = ps.Diagram.fromJSON(flowText);
  const text = d.toJSON();
  assert.equal(ps.Diagram.fromJSON(text).toJSON(), text);
  assert.deepEqual(d.shapeIds(), ["start", "read", "check", "ship", "wait", "note", "star"]);
  d.delete();
  const doc = (shapes) => JSON.stringify({ format: "pavlshape-diagram", version: 1, shapes });
  const refused = [
    ["{", ""],
    ['{"format": "pavlshape-diagram", "version": 2, "shapes": []}', "/version"],
    [doc([{ id: "a", shape: "rectangle" }]), "/shapes/0/rect"],
    [doc([{ id: "a", shape: "rectangle", rect: [0, 0, 9, 9], style: { fill: 3 } }]), "/shapes/0/style/fill"],
    [doc([{ id: "a", shape: "nope", rect: [0, 0, 9, 9] }]), "/shapes/0/shape"],
  ];
  for (const [bad, pointer] of refused) {
    throwsLike(() => ps.Diagram.fromJSON(bad), { kind: "document", pointer, message: new RegExp(`^${pointer}`) });
  }
  throwsLike(() => ps.Diagram.fromJSON(42), { message: /text/ });
});

test("label style fields load, check and save as natively, byte for byte; grow does not resize on load", async () => {
  // Every style field, values that are not in canonical form (14.0, a
  // min_size equal to the default, an explicit default), and a small size
  // whose default floor is capped.
  const label = (extra) => ({ text: "Ship שלום\nnow", ...extra });
  const shapes = [
    { font: "/no/such.ttf", size: 14.0, min_size: 6, align: "left", valign: "bottom", padding: 2.5 },
    { line_spacing: 1.25, direction: "rtl", overflow: "ellipsis", fit: "shrink", min_size: 3, language: "he" },
    { fit: "grow", anchor: "top-left", wrap: false, align: "center" },
    { fit: "interior", anchor: "bottom-right", size: 4 },
  ].map((extra, i) => ({
    id: `s${i}`,
    shape: i === 3 ? "diamond" : "rectangle",
    rect: [i * 100, 0, i * 100 + 40, 20],
    label: label(extra),
  }));
  const input = JSON.stringify({ format: "pavlshape-diagram", version: 1, shapes });
  const d = ps.Diagram.fromJSON(input);
  try {
    const text = d.toJSON();
    for (const field of ["font", "min_size", "line_spacing", "direction", "overflow", "fit", "anchor", "wrap"]) {
      assert.match(text, new RegExp(`"${field}"`), field);
    }
    // A grow label keeps the rectangle the file gives.
    assert.deepEqual(d.shape("s2").rect, [200, 0, 240, 20]);
    const path = join(scratch, "labels.json");
    writeFileSync(path, input);
    const { stdout } = await run(reads, [path], { maxBuffer: 1 << 24 });
    assert.equal(JSON.parse(stdout).json, text);
    assert.equal(ps.Diagram.fromJSON(text).toJSON(), text);
  } finally {
    d.delete();
  }
  // The module checks a label's style as the native library does.
  const refused = [
    [{ size: 0 }, "/shapes/0/label/size"],
    [{ size: 8, min_size: 9 }, "/shapes/0/label/min_size"],
    [{ line_spacing: 11 }, "/shapes/0/label/line_spacing"],
    [{ padding: -1 }, "/shapes/0/label/padding"],
    [{ fit: "stretch" }, "/shapes/0/label/fit"],
    [{ colour: "red" }, "/shapes/0/label/colour"],
  ];
  for (const [extra, pointer] of refused) {
    const bad = JSON.stringify({
      format: "pavlshape-diagram",
      version: 1,
      shapes: [{ id: "a", shape: "rectangle", rect: [0, 0, 9, 9], label: label(extra) }],
    });
    throwsLike(() => ps.Diagram.fromJSON(bad), { kind: "document", pointer, message: new RegExp(`^${pointer}`) });
    const path = join(scratch, "refused.json");
    writeFileSync(path, bad);
    await assert.rejects(run(cli, ["check", path]), (e) => e.stderr.includes(pointer), pointer);
  }
});

test("a selection moves in one call and one step, its connectors following; every edit undoes to the same text", () => {
  const d = twoBoxes();
  const before = d.toJSON();
  const start = d.connector("c").points;
  d.move(["a", "b"], 7, -3);
  assert.deepEqual(d.shape("a").rect, [7, -3, 207, 97]);
  assert.deepEqual(
    d.connector("c").points,
    start.map(([x, y]) => [x + 7, y - 3]),
  );
  assert.equal(d.undo(), true);
  assert.equal(d.toJSON(), before);
  assert.equal(d.canRedo(), true);
  assert.equal(d.redo(), true);
  const edits = [
    () => d.resize(["a", "b"], [7, -3, 607, 97], [0, 0, 300, 50]),
    () => d.rotate("a", 90, 100, 50),
    () => d.place("b", [400, 200, 500, 300], 45),
    () => d.setLabel("a", { text: "A" }),
    () => d.setStyle("b", { stroke: "none" }),
    () => d.setStyle("c", { end: "none", strokeWidth: 3 }),
    () => d.setEnd("c", "to", { point: [900, 900] }),
    () => d.setEnd("c", 0, { shape: "b", site: "top" }),
    () => d.reorder("b", 0),
    () => d.remove(["a"]),
    () => d.addShape({ id: "n", shape: "arrow-right", rect: [0, 0, 240, 160], rotation: 30 }),
  ];
  for (const edit of edits) {
    const text = d.toJSON();
    edit();
    assert.notEqual(d.toJSON(), text, String(edit));
    assert.equal(d.undo(), true);
    assert.equal(d.toJSON(), text, String(edit));
    d.redo();
  }
  d.delete();
});

test("orthogonal connectors: added and set as one step, routed round the shapes, with their status", () => {
  const d = new ps.Diagram();
  d.addShape({ id: "a", shape: "rectangle", rect: [0, 0, 100, 60] });
  d.addShape({ id: "b", shape: "rectangle", rect: [300, 200, 400, 260] });
  // In the straight line's way.
  d.addShape({ id: "wall", shape: "rectangle", rect: [150, -100, 200, 300] });
  d.addConnector({
    id: "c",
    from: { shape: "a", site: "right" },
    to: { shape: "b", site: "left" },
    route: "orthogonal",
    style: { margin: 12 },
  });
  const c = d.connector("c");
  assert.equal(c.route, "orthogonal");
  assert.deepEqual(c.style, { stroke: "#1a4d80", strokeWidth: 1.5, start: "none", end: "triangle", margin: 12 });
  assert.deepEqual(c.points[0], [100, 30]);
  assert.deepEqual(c.points.at(-1), [300, 230]);
  assert.ok(axisAligned(c.points));
  assert.ok(c.points.some(([, y]) => y <= -112 || y >= 312), "round the wall's grown bounds");
  assert.equal(d.routeStatus("c"), "routed");

  d.move("b", 0, 40);
  assert.deepEqual(d.rerouted(), ["c"]);
  assert.deepEqual(d.connector("c").points.at(-1), [300, 270]);
  assert.ok(axisAligned(d.connector("c").points));
  d.undo();
  assert.deepEqual(d.connector("c").points, c.points);

  const routed = d.toJSON();
  const depth = d.undoDepth;
  d.setRoute("c", "straight");
  assert.equal(d.undoDepth, depth + 1);
  assert.deepEqual(d.connector("c").points, [
    [100, 30],
    [300, 230],
  ]);
  assert.equal(d.routeStatus("c"), "routed");
  d.undo();
  assert.equal(d.toJSON(), routed);

  // A shape over b's site: no route, the fallback drawn and reported.
  d.addShape({ id: "cover", shape: "rectangle", rect: [280, 180, 420, 280] });
  assert.equal(d.routeStatus("c"), "no-route");
  d.undo();
  assert.equal(d.routeStatus("c"), "routed");
  d.delete();
});

test("handles of a rotated shape: hit, dragged and adjusted", () => {
  const d = new ps.Diagram();
  d.addShape({ id: "r", shape: "arrow-right", rect: [0, 0, 240, 160], rotation: 90 });
  d.addConnector({ id: "c", from: { shape: "r", site: "top" }, to: { point: [0, 500] } });
  const g = d.geometry("r");
  assert.equal(g.glyphs.length, 2);
  const handle = [g.glyphs[0], g.glyphs[1]];
  assert.deepEqual(d.hitTest(handle), { kind: "handle", id: "r", glyph: 0 });
  const top = d.connector("c").points[0];
  d.setAdjustment("r", "X", 0.8);
  assert.equal(d.shape("r").adjustments.X, 0.8);
  assert.notDeepEqual(d.connector("c").points[0], top);
  d.dragHandle("r", 0, [handle[0] + 10, handle[1] + 20]);
  assert.notDeepEqual(Array.from(d.geometry("r").glyphs), handle);
  d.setGlyphPercent("r", 0, 0, 0.7);
  assert.equal(d.shape("r").adjustments.glyphs[0][0], 0.7);
  d.delete();
});

test("reads are plain values of the rotated geometry", () => {
  const d = new ps.Diagram();
  d.addShape({ id: "r", shape: "rectangle", rect: [0, 0, 200, 100], rotation: 90, style: { fill: "#abc" } });
  const g = d.geometry("r");
  const corners = [
    [150, -50],
    [150, 150],
    [50, 150],
    [50, -50],
  ];
  assert.deepEqual(g.bounds, [50, -50, 150, 150]);
  assert.deepEqual(g.containerRect, [0, 0, 200, 100]);
  assert.deepEqual(new Set(g.container.map(String)), new Set(corners.map(String)));
  assert.equal(g.runs.length, 1);
  assert.equal(g.runs[0].closed, true);
  const numbers = g.runs[0].d.match(/-?[\d.]+(e-?\d+)?/g).map(Number);
  const ends = new Set();
  for (let i = 0; i < numbers.length; i += 2) ends.add(`${Math.round(numbers[i])},${Math.round(numbers[i + 1])}`);
  assert.deepEqual(ends, new Set(corners.map(String)));
  assert.match(g.runs[0].d, /^M[^MC]* Z$/);
  assert.deepEqual(
    g.sites.map((s) => s.name),
    ["top", "right", "bottom", "left"],
  );
  const s = d.shape("r");
  assert.deepEqual(s.style, { fill: "#abc", stroke: "#1a4d80", strokeWidth: 1.5 });
  assert.equal(s.flipHonour, false);
  // Fresh values each call: changing one leaves the document alone.
  g.bounds[0] = 999;
  s.rect[0] = 999;
  assert.equal(d.geometry("r").bounds[0], 50);
  assert.equal(d.shape("r").rect[0], 0);
  assert.equal(d.shapeCount, 1);
  assert.equal(d.hasShape("r"), true);
  assert.equal(d.hasConnector("r"), false);
  d.delete();
});

test("queries: topmost hit, marquee and bounds", () => {
  const d = twoBoxes();
  assert.deepEqual(d.hitTest([100, 50]), { kind: "shape", id: "a", glyph: -1 });
  assert.deepEqual(d.hitTest([300, 50]), { kind: "connector", id: "c", glyph: -1 });
  assert.equal(d.hitTest([300, 58], 10).kind, "connector");
  assert.deepEqual(d.hitTest([300, 58], 2), { kind: "none", id: null, glyph: -1 });
  d.addShape({ id: "top", shape: "rectangle", rect: [50, 25, 150, 75] });
  assert.equal(d.hitTest([100, 50]).id, "top");
  assert.deepEqual(d.marquee([150, 40, 250, 60]), ["a", "top", "c"]);
  assert.deepEqual(d.marquee([1000, 1000, 1100, 1100]), []);
  assert.deepEqual(d.bounds(), [0, 0, 600, 100]);
  const empty = new ps.Diagram();
  assert.deepEqual(empty.bounds(), [0, 0, 0, 0]);
  empty.delete();
  d.delete();
});

test("a refused call throws the library's message and changes nothing", () => {
  const refused = [
    [(d) => d.move(["a", "zz"], 1, 1), { message: "no shape 'zz'" }],
    [(d) => d.remove(["zz"]), { message: "no shape or connector 'zz'" }],
    [(d) => d.geometry("zz"), { message: "no shape 'zz'" }],
    [(d) => d.connector("a"), { message: "no connector 'a'" }],
    [(d) => d.addShape({ id: "x", shape: "nope", rect: [0, 0, 10, 10] }), { kind: "unknown-shape" }],
    [(d) => d.addShape({ id: "a", shape: "rectangle", rect: [0, 0, 10, 10] }), { message: /taken/ }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10] }), { message: /\[left, top, right, bottom\]/ }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10, 1e9] }), { message: /67108864/ }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10, "10"] }), { kind: "not-a-number" }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 1, 1] }), { message: /refused/ }],
    [(d) => d.place("a", [0, 0, 1, 1]), { kind: "refused-rect" }],
    [(d) => d.move("a", 67108800, 0), { kind: "out-of-range" }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10, 10], rotation: 400 }), { message: /-360\.\.360/ }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10, 10], style: { fill: "#12" } }), { message: /fill/ }],
    [(d) => d.addShape({ id: "", shape: "rectangle", rect: [0, 0, 10, 10] }), { message: /non-empty/ }],
    [(d) => d.addShape({ shape: "rectangle", rect: [0, 0, 10, 10] }), { message: /id: expected a text/ }],
    [(d) => d.addShape(), { message: /id/ }],
    [(d) => d.addConnector({ id: "x", from: { shape: "a", site: "tip" }, to: { point: [0, 0] } }), { message: /site/ }],
    [(d) => d.addConnector({ id: "x", from: { shape: "zz" }, to: { point: [0, 0] } }), { message: /zz/ }],
    [(d) => d.addConnector({ id: "x", from: {}, to: { point: [0, 0] } }), { message: /from/ }],
    [(d) => d.addConnector({ id: "x", from: { shape: "a", point: [0, 0] }, to: { point: [0, 0] } }), { message: /from/ }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10, 10], label: 5 }), { message: /label/ }],
    [(d) => d.addShape({ id: "x", shape: "rectangle", rect: [0, 0, 10, 10], style: "red" }), { message: /style/ }],
    [(d) => d.dragHandle("a", 2 ** 40, [0, 0]), { kind: "no-such-glyph" }],
    [(d) => d.addConnector({ id: "x", from: { point: [0, 0] }, to: { point: [0, 0] }, route: "x" }), { message: /route/ }],
    [(d) => d.addConnector({ id: "x", from: { point: [0, 0] }, to: { point: [9, 9] }, route: 1 }), { message: /route/ }],
    [(d) => d.addConnector({ id: "x", from: { point: [0, 0] }, to: { point: [9, 9] }, style: { margin: 10001 } }), { message: /margin/ }],
    [(d) => d.setStyle("c", { margin: 2.5 }), { kind: "not-a-number", message: /margin/ }],
    [(d) => d.setStyle("c", { margin: "8" }), { message: /margin/ }],
    [(d) => d.setRoute("c", "curved"), { message: /orthogonal/ }],
    [(d) => d.setRoute("zz", "orthogonal"), { message: "no connector 'zz'" }],
    [(d) => d.routeStatus("a"), { message: "no connector 'a'" }],
    [(d) => d.move("a", 1.5, 0), { kind: "not-a-number" }],
    [(d) => d.move(5, 1, 0), { message: /ids/ }],
    [(d) => d.setAdjustment("a", "Q", 0.5), { kind: "no-such-adjustment" }],
    [(d) => d.setAdjustment("a", "XY", 0.5), { kind: "no-such-adjustment" }],
    [(d) => d.dragHandle("a", 3, [0, 0]), { kind: "no-such-glyph" }],
    [(d) => d.dragHandle("a", 0, [0]), { message: /\[x, y\]/ }],
    [(d) => d.setEnd("c", "middle", { point: [0, 0] }), { message: /which/ }],
    [(d) => d.setStyle("c", { end: "circle" }), { message: /triangle/ }],
    [(d) => d.resize(["a"], [0, 0, 0, 100], [0, 0, 10, 10]), { message: /positive/ }],
    [(d) => d.rotate(["a"], NaN, 0, 0), { kind: "not-a-number" }],
    [(d) => d.reorder("a", -1), { message: /index/ }],
    [(d) => d.hitTest([0, 0], -1), { message: /tolerance/ }],
  ];
  for (const [call, expected] of refused) {
    const d = twoBoxes();
    const before = d.toJSON();
    throwsLike(() => call(d), expected, String(call));
    assert.equal(d.toJSON(), before, String(call));
    d.undo();
    assert.equal(d.canUndo(), true, "the adds are still there to undo");
    d.delete();
  }
});

test("lifetimes: delete is safe twice and later calls throw", () => {
  const d = twoBoxes();
  assert.match(String(d), /2 shapes and 1 connectors/);
  d.delete();
  d.delete();
  assert.equal(d.deleted, true);
  assert.equal(String(d), "Diagram (deleted)");
  throwsLike(() => d.toJSON(), { message: /deleted/ });
  throwsLike(() => d.move(["a"], 1, 1), { message: /deleted/ });
});

test("the types declare every method", () => {
  const types = readFileSync(new URL("../../web/diagram.d.ts", import.meta.url), "utf8");
  const cls = types.slice(types.indexOf("export class Diagram"));
  const methods = Object.getOwnPropertyNames(ps.Diagram.prototype).filter((n) => n !== "constructor");
  for (const name of [...methods, "fromJSON"]) assert.match(cls, new RegExp(`\\b${name}\\b`), name);
  const main = readFileSync(new URL("../../web/pavlshape.d.ts", import.meta.url), "utf8");
  assert.match(main, /from "\.\/diagram\.js"/);
});
