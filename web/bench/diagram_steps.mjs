// Diagram steps in the WebAssembly module, side by side with the same steps
// natively (bench/diagram_bench, Google Benchmark, run from here first on
// the same machine): load and save of a 10,000-shape / 5,000-connector
// document, a point hit test and an 800 x 800 marquee at 1,000, 10,000 and
// 100,000 shapes, and one pointer step of a 1,000-shape selection with its
// connectors following. Both documents follow the same recipe
// (diagram_doc.mjs and the native benchmark's), each with its own PRNG.
// Then where a module step's time goes: the selection's ids crossing into
// the module against the edit itself.
//   node web/bench/diagram_steps.mjs [path/to/diagram_bench]
// Medians of several timed batches; ratios are module / native.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { performance } from "node:perf_hooks";

import createPavlshape from "../pavlshape.js";
import { generate, random } from "./diagram_doc.mjs";

const BATCH_MS = 40; // one timed batch, at least
const BATCHES = 9; // median of these

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// Microseconds per call of `step(i)`, the median of BATCHES batches.
function time(step) {
  let n = 1;
  let i = 0;
  let elapsed;
  for (;;) {
    const t0 = performance.now();
    for (let k = 0; k < n; ++k) step(i++);
    elapsed = performance.now() - t0;
    if (elapsed > BATCH_MS / 4 || n >= 1 << 20) break;
    n *= 2;
  }
  n = Math.max(1, Math.round((n * BATCH_MS) / elapsed));
  const times = [];
  for (let b = 0; b < BATCHES; ++b) {
    const t0 = performance.now();
    for (let k = 0; k < n; ++k) step(i++);
    times.push(((performance.now() - t0) * 1000) / n);
  }
  return median(times);
}

function nativeSteps(binary) {
  const dir = mkdtempSync(join(tmpdir(), "pavlshape-bench-"));
  try {
    const out = join(dir, "out.json");
    execFileSync(
      binary,
      [
        `--benchmark_out=${out}`,
        "--benchmark_out_format=json",
        `--benchmark_repetitions=${BATCHES}`,
        "--benchmark_report_aggregates_only=true",
        "--benchmark_min_time=0.05",
      ],
      { stdio: ["ignore", "ignore", "inherit"] },
    );
    const times = new Map();
    const scale = { ns: 1e-3, us: 1, ms: 1e3, s: 1e6 };
    for (const b of JSON.parse(readFileSync(out, "utf8")).benchmarks) {
      if (b.aggregate_name === "median") times.set(b.run_name, b.real_time * scale[b.time_unit]);
    }
    return times;
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// Points and 800 x 800 boxes spread over the document's bounds.
function probes(d, seed) {
  const [l, t, r, b] = d.bounds();
  const next = random(seed);
  const points = [];
  for (let i = 0; i < 4096; ++i) points.push([l + Math.floor(next() * (r - l)), t + Math.floor(next() * (b - t))]);
  return points;
}

const native = process.argv[2] ? nativeSteps(process.argv[2]) : new Map();
const ps = await createPavlshape();
const rows = [];
// Module times in µs; `unit` is what the row shows (1000: milliseconds).
const row = (name, nativeName, module, unit = 1) => {
  const n = native.get(nativeName);
  rows.push({ name, module: module / unit, native: n === undefined ? undefined : n / unit });
};

const big = generate(ps, 10000, 5000);
const text = big.toJSON();
let sink = 0;
row("load 10,000 shapes (ms)", "Load/10000", time(() => ps.Diagram.fromJSON(text).delete()), 1000);
row("JSON.parse alone (ms)", "JsonParse/10000", time(() => (sink += JSON.parse(text).shapes.length)), 1000);
row("save 10,000 shapes (ms)", "Save/10000", time(() => (sink += big.toJSON().length)), 1000);
const parsed = JSON.parse(text);
row("JSON.stringify alone (ms)", "JsonPrint/10000", time(() => (sink += JSON.stringify(parsed, null, 2).length)), 1000);

for (const n of [1000, 10000, 100000]) {
  const d = n === 10000 ? big : generate(ps, n, n / 2);
  const points = probes(d, 3);
  row(`hit test, ${n} shapes (µs)`, `HitTest/${n}`, time((i) => (sink += d.hitTest(points[i & 4095]).glyph)));
  const boxes = probes(d, 5).map(([x, y]) => [x, y, x + 800, y + 800]);
  row(`marquee, ${n} shapes (µs)`, `Marquee/${n}`, time((i) => (sink += d.marquee(boxes[i & 4095]).length)));
  if (d !== big) d.delete();
}

const selection = Array.from({ length: 1000 }, (_, i) => `s${i * 10}`);
let step = 1;
const move = time(() => {
  big.move(selection, step, 0);
  step = -step;
});
row("move 1,000 of 10,000 (ms)", "MoveSelection/1000of10000", move, 1000);

const fmt = (v) => (v === undefined ? "-" : v < 10 ? v.toFixed(3) : v.toFixed(1));
console.log(`${"step".padEnd(30)} ${"module".padStart(9)} ${"native".padStart(9)} ${"ratio".padStart(6)}`);
for (const r of rows) {
  const ratio = r.native ? (r.module / r.native).toFixed(2) : "-";
  console.log(`${r.name.padEnd(30)} ${fmt(r.module).padStart(9)} ${fmt(r.native).padStart(9)} ${ratio.padStart(6)}`);
}

// Where a selection step goes: the same move with one id (the per-call cost
// and one shape's work), the 1,000 ids crossing alone (refused by the
// library after they are converted, since the shape ids do not exist), and
// the JavaScript wrapper's checks.
const one = ["s0"];
const single = time(() => {
  big.move(one, step, 0);
  step = -step;
});
// The whole list is converted before the library looks at the first id.
const missing = Array.from({ length: 1000 }, (_, i) => `missing-${i * 10}`);
const crossing = time(() => {
  try {
    big.remove(missing);
  } catch {
    sink += 1;
  }
});
console.log(`\nmove of one shape: ${fmt(single)} µs a call`);
console.log(`1,000 ids crossing into the module (a refused remove): ${fmt(crossing)} µs`);
console.log(`move of 1,000: ${fmt(move)} µs, of which the ids ${((100 * crossing) / move).toFixed(1)}%`);
big.delete();
if (sink === 0) throw new Error("nothing was measured");
