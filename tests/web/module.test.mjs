// The WebAssembly module through the package, against the native tool: for
// every catalogue entry and a set of call sequences, toJSON() must be exactly
// what `pavlshape render --format json` prints for the same steps. Then the
// binding itself: errors, lifetimes, copies and the typed reads.
//   PAVLSHAPE_CLI  the native tool (ctest sets it)
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import v8 from "node:v8";
import vm from "node:vm";

import createPavlshape from "./package_p.mjs";

const run = promisify(execFile);
const cli = process.env.PAVLSHAPE_CLI;
if (!cli) throw new Error("set PAVLSHAPE_CLI to the native pavlshape tool");

const ps = await createPavlshape();
const catalog = ps.catalog();

// A sequence of host steps, as CLI arguments and as module calls.
function cliArgs(name, seq) {
  const args = ["render", name, "--format", "json"];
  if (seq.rect) args.push("--rect", seq.rect.join(","));
  if (seq.straight) args.push("--straight");
  if (seq.flip) args.push("--flip-honour");
  for (const [kind, ...a] of seq.steps) {
    if (kind === "drag") args.push("--drag", `${a[0]}=${a[1]},${a[2]}`);
    if (kind === "set") args.push("--set", `${a[0]}=${a[1]}`);
    if (kind === "glyph") args.push("--set", `G${a[0]}.${a[1]}=${a[2]}`);
    if (kind === "resize") args.push("--resize", a.join(","));
  }
  return args;
}

function moduleJson(name, seq) {
  const s = ps.create(name, { straight: !!seq.straight, flipHonour: !!seq.flip });
  try {
    assert.equal(s.initialize(seq.rect ?? [0, 0, 240, 160]), true);
    for (const [kind, ...a] of seq.steps) {
      if (kind === "drag") s.drag(a[0], [a[1], a[2]]);
      if (kind === "set") s.set(a[0], a[1]);
      if (kind === "glyph") s.setGlyphPercent(a[0], a[1], a[2]);
      if (kind === "resize") s.resize(a);
    }
    // The tool renders after a trailing setter; the module leaves that to the host.
    s.finishSetters();
    return s.toJSON();
  } finally {
    s.delete();
  }
}

// A percent between min and max, short enough to read the same as text.
const middle = (min, max) => Math.round(((min + max) / 2) * 1000) / 1000;

function sequences(entry) {
  const out = [{ label: "as constructed", steps: [] }];
  for (let g = 0; g < entry.glyphs; ++g) {
    out.push({ label: `glyph ${g} inside`, steps: [["drag", g, 70, 50]] });
    out.push({ label: `glyph ${g} outside`, steps: [["drag", g, -130, 410]] });
  }
  out.push({ label: "straight", straight: true, steps: entry.glyphs ? [["drag", 0, 200, 30]] : [] });
  out.push({ label: "flip-honour, mirrored", flip: true, rect: [240, 160, 0, 0], steps: [] });
  const setters = Object.entries(entry.adjustments).map(([l, a]) => ["set", l, middle(a.min, a.max)]);
  const glyphSetters = entry.glyph_adjustments.map((g) => ["glyph", g.glyph, g.axis, middle(g.min, g.max)]);
  const all = [...setters, ...glyphSetters];
  if (all.length) {
    out.push({ label: "setters, then a resize", steps: [...all, ["resize", 10, 20, 330, 260]] });
    out.push({ label: "resize, then trailing setters", steps: [["resize", -50, 0, 150, 90], ...all] });
  } else {
    out.push({ label: "resize", steps: [["resize", 10, 20, 330, 260]] });
  }
  return out;
}

// A few tool processes at a time.
async function pool(items, width, work) {
  let next = 0;
  await Promise.all(
    Array.from({ length: width }, async () => {
      while (next < items.length) await work(items[next++]);
    }),
  );
}

test("toJSON equals the tool's JSON for every catalogue entry and call sequence", async () => {
  const cases = catalog.flatMap((entry) => sequences(entry).map((seq) => ({ entry, seq })));
  const failures = [];
  await pool(cases, 4, async ({ entry, seq }) => {
    const { stdout } = await run(cli, cliArgs(entry.name, seq), { maxBuffer: 1 << 26 });
    const mine = moduleJson(entry.name, seq);
    // Text comparison: same keys in the same order, same values.
    if (JSON.stringify(mine) !== JSON.stringify(JSON.parse(stdout))) failures.push(`${entry.name}: ${seq.label}`);
  });
  assert.ok(cases.length > 5 * catalog.length, `only ${cases.length} cases`);
  assert.deepEqual(failures, []);
});

test("host geometry equals `pavlshape hit` for every catalogue entry, and toJSON's bounds and sites", async () => {
  const points = [
    [100, 70],
    [400, -90],
    [-35, 150],
  ];
  const failures = [];
  const cases = catalog.flatMap((entry) => points.map((at) => ({ entry, at })));
  await pool(cases, 4, async ({ entry, at }) => {
    const { stdout } = await run(cli, ["hit", entry.name, "--at", at.join(","), "--format", "json"]);
    const tool = JSON.parse(stdout);
    const s = ps.create(entry.name);
    s.initialize([0, 0, 240, 160]);
    // The tool writes distances to three decimals.
    const mine = { contains: s.contains(at), distance: Math.round(s.distanceTo(at) * 1000) / 1000, perimeter: s.perimeterPoint(at) };
    const theirs = { contains: tool.contains, distance: tool.distance, perimeter: tool.perimeter };
    if (JSON.stringify(mine) !== JSON.stringify(theirs)) failures.push(`${entry.name} at ${at}: ${JSON.stringify(mine)}`);
    const j = s.toJSON();
    assert.deepEqual(s.bounds(), j.bounds, entry.name);
    assert.deepEqual(s.repaintBounds(), j.repaint_bounds, entry.name);
    assert.deepEqual(s.sites(), j.sites, entry.name);
    s.delete();
  });
  assert.deepEqual(failures, []);
  // The outline follows each render; before the first there is none.
  const s = ps.create("arrow-right");
  assert.throws(() => s.bounds(), { message: "the shape has not been initialized with a rectangle yet" });
  s.initialize([0, 0, 240, 160]);
  const before = s.bounds();
  s.resize([0, 0, 480, 160]);
  assert.notDeepEqual(s.bounds(), before);
  assert.equal(s.contains([400, 80]), true);
  assert.throws(() => s.contains([0.5, 0]), { message: "x 0.5 is not an integer" });
  // Any 32-bit point is a fair question for the geometry.
  assert.equal(typeof s.contains([0, 67108865]), "boolean");
  assert.throws(() => s.perimeterPoint([0, 2 ** 31]), { message: "y 2147483648 is outside the 32-bit range", kind: "out-of-range" });
  s.delete();
});

test("catalog() has the entries of `pavlshape list --json`, same fields in the same order", async () => {
  const { stdout } = await run(cli, ["list", "--json"], { maxBuffer: 1 << 24 });
  assert.equal(JSON.stringify(ps.catalog()), JSON.stringify(JSON.parse(stdout)));
  ps.catalog()[0].name = "changed";
  assert.notEqual(ps.catalog()[0].name, "changed");
});

// Each mistake: the module's message, and the tool's stderr for the same
// mistake when the tool can make it (it prefixes the option it parsed).
test("bad input throws an Error with the tool's message", async () => {
  const fresh = (name = "arrow-right") => {
    const s = ps.create(name);
    s.initialize([0, 0, 240, 160]);
    return s;
  };
  const closest = "unknown shape 'arow-right'; closest names: arrow-right, arrow-left, arrow-up";
  const range = "every coordinate must lie within -67108864..67108864";
  // clang-format off
  const cases = [
    { what: "unknown name", call: () => ps.create("arow-right"), message: closest, cli: ["render", "arow-right"] },
    { what: "unused type value", call: () => ps.create(9999), message: "no shape has type value 9999", cli: ["render", "9999"], cliMessage: "no shape has type value 9999; 'pavlshape list' shows them all" },
    { what: "glyph the shape lacks", call: () => fresh().drag(1, [10, 10]), message: "arrow-right has 1 glyph (0)", cli: ["render", "arrow-right", "--drag", "1=10,10"] },
    { what: "negative glyph", call: () => fresh().drag(-1, [10, 10]), message: "arrow-right has 1 glyph (0)" },
    { what: "adjustment the shape lacks", call: () => fresh().set("W", 0.5), message: "arrow-right has no W adjustment (it has X, Y)", cli: ["render", "arrow-right", "--set", "W=0.5"] },
    { what: "glyph axis the shape lacks", call: () => fresh().setGlyphPercent(0, 2, 0.5), message: "glyph 0 of arrow-right has 2 axes (0 and 1)", cli: ["render", "arrow-right", "--set", "G0.2=0.5"] },
    { what: "not a letter", call: () => fresh().set("Q", 0.5), message: "'Q' is not an adjustment letter (W, X, Y or Z)" },
    { what: "drag point out of range", call: () => fresh().drag(0, [67108865, 0]), message: `x 67108865: ${range}`, cli: ["render", "arrow-right", "--drag", "0=67108865,0"], cliMessage: range },
    { what: "resize out of range", call: () => fresh().resize([0, 0, 67108865, 10]), message: range, cli: ["render", "arrow-right", "--resize", "0,0,67108865,10"] },
    { what: "non-integer coordinate", call: () => fresh().drag(0, [10.5, 3]), message: "x 10.5 is not an integer" },
    { what: "non-integer rectangle", call: () => fresh().resize([0, 0, 100, 0.25]), message: "rect bottom 0.25 is not an integer" },
    { what: "NaN coordinate", call: () => fresh().hitGlyph([NaN, 3]), message: "x NaN is not an integer" },
    { what: "non-integer glyph", call: () => fresh().drag(0.5, [1, 1]), message: "glyph 0.5 is not an integer" },
    { what: "non-finite percent", call: () => fresh().set("X", Infinity), message: "X Infinity is not a finite number" },
    { what: "percent beyond single precision", call: () => fresh().set("X", 1e39), message: "X 1e+39 is out of the range of a single-precision value" },
    { what: "not a number", call: () => fresh().set("X", "0.5"), message: "percent: 0.5 is not a number" },
    { what: "malformed point", call: () => fresh().drag(0, [1]), message: "point: expected [x, y]" },
    { what: "drag before Initialize", call: () => ps.create("arrow-right").drag(0, [1, 1]), message: "drag: the shape has not been initialized with a rectangle yet" },
  ];
  // clang-format on
  for (const c of cases) {
    assert.throws(c.call, (e) => e instanceof Error && e.message === c.message, c.what);
    if (!c.cli) continue;
    const result = await run(cli, c.cli).then(
      () => ({ code: 0, stderr: "" }),
      (e) => e,
    );
    assert.equal(result.code, 2, c.what);
    assert.ok(result.stderr.includes(c.cliMessage ?? c.message), `${c.what}: ${result.stderr}`);
  }
});

test("a refused rectangle returns false, and the module stays usable after errors", () => {
  const s = ps.create("star-5-point");
  assert.equal(s.initialize([0, 0, 1, 1]), false);
  assert.equal(s.initialize([0, 0, 67108865, 10]), false);
  assert.equal(s.initialize([0, 0, 240, 160]), true);
  const before = s.toJSON();
  for (let i = 0; i < 1000; ++i) assert.throws(() => s.drag(99, [0, 0]));
  assert.throws(() => s.set("X", NaN));
  // Failed calls change nothing and are not recorded.
  assert.deepEqual(s.toJSON(), before);
  s.drag(0, [120, 150]);
  assert.equal(s.toJSON().calls.at(-1), "DragGlyph(0, (120,150))");
  s.delete();
});

test("delete frees the object, is safe twice, and every later call throws", async () => {
  const s = ps.create("can");
  s.initialize([0, 0, 100, 100]);
  s.delete();
  s.delete();
  assert.equal(s.deleted, true);
  for (const call of [() => s.svgPath(), () => s.drag(0, [1, 1]), () => s.toJSON(), () => s.initialize([0, 0, 9, 9])]) {
    assert.throws(call, /deleted/);
  }
  // Many shapes made and freed, by delete() or by the collector: the heap
  // does not run out.
  for (let i = 0; i < 20000; ++i) ps.create("wave").delete();
  // The collector on demand, without a command-line flag.
  v8.setFlagsFromString("--expose-gc");
  const gc = vm.runInNewContext("gc");
  // Finalizers run in tasks after a collection, later still on a busy
  // machine: wait until this test's own registry has seen every object go,
  // then one task more for the module's.
  let made = 0;
  let collected = 0;
  const seen = new FinalizationRegistry(() => ++collected);
  const tick = () => new Promise((resolve) => setTimeout(resolve, 10));
  const drop = async () => {
    for (let i = 0; i < 10000; ++i) {
      const s = ps.create("callout-cloud");
      s.initialize([0, 0, 900, 700]);
      seen.register(s, null);
      ++made;
    }
    for (let wait = 0; wait < 500 && collected < made; ++wait) {
      gc();
      await tick();
    }
    await tick();
  };
  await drop();
  const heap = ps.memoryBytes();
  for (let round = 0; round < 4; ++round) await drop();
  assert.ok(ps.memoryBytes() <= heap * 1.5, `the heap grew from ${heap} to ${ps.memoryBytes()} bytes`);
});

test("typed reads agree with toJSON and are copies that survive the next render", () => {
  for (const name of ["arrow-right", "donut", "callout-rect-rounded", "flow-multi-document"]) {
    const s = ps.create(name);
    s.initialize([-20, 10, 300, 170]);
    const j = s.toJSON();
    const nodes = s.nodes();
    const flags = s.flags();
    assert.ok(nodes instanceof Int32Array && flags instanceof Uint8Array, name);
    assert.deepEqual(Array.from(nodes), j.nodes.flatMap((n) => [n.x, n.y]), name);
    assert.deepEqual(Array.from(flags), j.nodes.map((n) => n.flags), name);
    assert.equal(s.midpointsStart(), j.midpoints_start);
    assert.equal(s.curve(), j.curve);
    assert.deepEqual(
      s.subpaths(),
      j.subpaths.map((p) => ({ size: p.size, firstNode: p.first_node, nodeCount: p.node_count, closed: p.closed, attribute: p.attribute })),
    );
    assert.deepEqual(s.glyphs(), j.glyphs.map(({ x, y, dof, axes }) => ({ x, y, dof, axes })));
    assert.deepEqual(s.container(), j.container);
    assert.deepEqual(s.rect(), j.rect);
    assert.deepEqual(s.adjustments(), j.adjustments);
    // Into a caller's array: a view of its start, the rest untouched.
    const into = new Int32Array(nodes.length + 3).fill(-7);
    const view = s.nodes(into);
    assert.equal(view.buffer, into.buffer);
    assert.deepEqual(Array.from(view), Array.from(nodes));
    assert.deepEqual(Array.from(into.subarray(nodes.length)), [-7, -7, -7]);
    assert.deepEqual(Array.from(s.flags(new Uint8Array(flags.length))), Array.from(flags));
    assert.notEqual(s.nodes(new Int32Array(1)).length, 1, "a short array is not used");
    assert.throws(() => s.flags(new Int32Array(999)), { message: "into: expected an Uint8Array" });
    const copy = Array.from(nodes);
    s.resize([0, 0, 40, 900]);
    assert.deepEqual(Array.from(nodes), copy, `${name}: an earlier read changed`);
    assert.notDeepEqual(Array.from(s.nodes()), copy, name);
    s.delete();
  }
});

test("create by name, type value or its text; hitGlyph finds the glyph under the point", () => {
  const byName = ps.create("arrow-right");
  const byType = ps.create(byName.type);
  const byText = ps.create(String(byName.type));
  for (const s of [byName, byType, byText]) s.initialize([0, 0, 240, 160]);
  assert.equal(JSON.stringify(byType.toJSON()), JSON.stringify(byName.toJSON()));
  assert.equal(JSON.stringify(byText.toJSON()), JSON.stringify(byName.toJSON()));
  const [g] = byName.glyphs();
  assert.equal(byName.hitGlyph([g.x, g.y]), 0);
  assert.equal(byName.hitGlyph([g.x + 5, g.y]), -1); // the square is half-open on the right
  assert.equal(byName.hitGlyph([-1000, -1000]), -1);
  assert.throws(() => ps.create(1.5), { message: "type value 1.5 is not an integer" });
  assert.throws(() => ps.create({}), { message: "shape: expected a catalogue name or a type value" });
  for (const s of [byName, byType, byText]) s.delete();
});

test("errors carry the session's kind; wrong JavaScript types are TypeErrors", async () => {
  const { Shape, ShapeError } = await import("../../web/pavlshape.js");
  const s = ps.create("arrow-right");
  s.initialize([0, 0, 240, 160]);
  const cases = [
    [() => ps.create(2 ** 31), "unknown-shape", "no shape has type value 2147483648"],
    [() => ps.create(15.5), "not-a-number", "type value 15.5 is not an integer"],
    [() => s.set("\0", 0.3), "no-such-adjustment", "'\\0' is not an adjustment letter (W, X, Y or Z)"],
    [() => s.setGlyphPercent(0, 1, NaN), "not-a-number", "glyph 0 axis 1 NaN is not a finite number"],
    [() => s.drag(3, [1, 1]), "no-such-glyph", "arrow-right has 1 glyph (0)"],
    [() => ps.create("€".repeat(100)), "unknown-shape", `unknown shape '${"€".repeat(64)}...' (100 characters)`],
  ];
  for (const [call, kind, message] of cases) {
    assert.throws(call, (e) => e instanceof ShapeError && e.name === "ShapeError" && e.kind === kind && e.message === message, message);
  }
  for (const call of [() => new Shape({}, {}, {}), () => ps.create(15, null), () => ps.create(15, { straight: 1 }), () => s.set(88, 0.1), () => s.nodes([])]) {
    assert.throws(call, TypeError);
  }
  assert.deepEqual(s.nodes(null), s.nodes());
  s.delete();
});

test("handles are grabbed where drawn, reads see pending setters, huge percents saturate", () => {
  const s = ps.create("arrow-right");
  s.initialize([0, 0, 240, 160]);
  s.drag(0, [160, 140]);
  assert.equal(s.hitGlyph([160, 140]), 0);
  const hit = s.toJSON().glyphs[0].hit;
  assert.equal(s.hitGlyph([hit[0], hit[1]]), 0);
  assert.equal(s.hitGlyph([hit[2], hit[3]]), -1);
  const before = s.toJSON();
  s.endDrag();
  assert.deepEqual(s.toJSON(), before);
  // A setter, then a hit test on where its handle now is: no finishSetters().
  s.set("X", 0.9);
  const moved = ps.create("arrow-right");
  moved.initialize([0, 0, 240, 160]);
  moved.drag(0, [160, 140]);
  moved.set("X", 0.9);
  const g = moved.glyphs()[0];
  assert.equal(s.hitGlyph([g.x, g.y]), 0);
  s.delete();
  moved.delete();

  const p = ps.create("parallelogram");
  p.initialize([0, 0, 240, 160]);
  p.setGlyphPercent(0, 0, 3e38);
  const r = p.repaintBounds();
  assert.ok(r.left <= r.right && r.top <= r.bottom);
  for (const glyph of p.toJSON().glyphs) assert.ok(glyph.hit[0] <= glyph.hit[2] && glyph.hit[2] <= 2 ** 31 - 1);
  p.delete();
});

test("a long drag holds constant memory: the call log is bounded", () => {
  v8.setFlagsFromString("--expose-gc");
  const gc = vm.runInNewContext("gc");
  const s = ps.create("arrow-right");
  s.initialize([0, 0, 240, 160]);
  const into = new Int32Array(4096);
  const drag = (n) => {
    for (let i = 0; i < n; ++i) {
      s.drag(0, [100 + (i % 50), 80]);
      s.nodes(into);
    }
  };
  drag(1000);
  s.toJSON();
  gc();
  const wasm = ps.memoryBytes();
  const js = process.memoryUsage().heapUsed;
  drag(100000);
  const j = s.toJSON();
  gc();
  assert.equal(j.calls.length, s.callLimit);
  assert.equal(j.calls_omitted, 2 + 101000 - 1000);
  assert.equal(s.callsOmitted, j.calls_omitted);
  assert.equal(ps.memoryBytes(), wasm);
  const grown = process.memoryUsage().heapUsed - js;
  assert.ok(grown < 1 << 20, `the JavaScript heap grew by ${grown} bytes`);
  s.delete();
});
