// One drag step of every catalogue shape in the WebAssembly module (drag,
// read the outline's points and flags into reused arrays, build the SVG
// path), side by side
// with the same step natively (bench/drag_step_bench, Google Benchmark), run
// from here one after the other on the same machine.
//   node web/bench/drag_step.mjs [path/to/drag_step_bench]
// Prints one line per shape, then the median over shapes and the slowest.
import { execFileSync } from "node:child_process";
import { performance } from "node:perf_hooks";

import createPavlshape from "../pavlshape.js";

const POINTS = [
  [70, 50],
  [190, 130],
];
const RECTS = [
  [0, 0, 240, 160],
  [0, 0, 260, 150],
];
const BATCH_MS = 20; // one timed batch
const BATCHES = 9; // median of these

const median = (values) => {
  const v = [...values].sort((a, b) => a - b);
  return v.length % 2 ? v[(v.length - 1) / 2] : (v[v.length / 2 - 1] + v[v.length / 2]) / 2;
};

// Microseconds per step, the median of BATCHES batches.
function wasmStep(ps, entry) {
  const s = ps.create(entry.name);
  s.initialize([0, 0, 240, 160]);
  let turn = 0;
  let sink = 0;
  // Reused like the native side's vectors: a host's drag loop allocates no
  // typed array per step.
  const points = new Int32Array(1 << 14);
  const flags = new Uint8Array(1 << 13);
  const step = () => {
    if (entry.glyphs > 0) s.drag(0, POINTS[turn]);
    else s.resize(RECTS[turn]);
    turn ^= 1;
    sink += s.nodes(points).length + s.flags(flags).length + s.svgPath().length;
  };
  // Warm up and size a batch to about BATCH_MS.
  let n = 1;
  for (;;) {
    const t0 = performance.now();
    for (let i = 0; i < n; ++i) step();
    if (performance.now() - t0 > BATCH_MS / 4) break;
    n *= 2;
  }
  n *= 4;
  const times = [];
  for (let b = 0; b < BATCHES; ++b) {
    const t0 = performance.now();
    for (let i = 0; i < n; ++i) step();
    times.push(((performance.now() - t0) * 1000) / n);
  }
  s.delete();
  if (sink === 0) throw new Error("nothing was read");
  return median(times);
}

function nativeSteps(binary) {
  const out = execFileSync(
    binary,
    ["--benchmark_format=json", `--benchmark_repetitions=${BATCHES}`, "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.02"],
    { maxBuffer: 1 << 26 },
  );
  const times = new Map();
  for (const b of JSON.parse(out).benchmarks) {
    if (b.aggregate_name === "median") times.set(b.run_name, b.real_time); // microseconds
  }
  return times;
}

const ps = await createPavlshape();
const entries = ps.catalog();
const native = process.argv[2] ? nativeSteps(process.argv[2]) : new Map();
const rows = entries.map((e) => ({ name: e.name, wasm: wasmStep(ps, e), native: native.get(e.name) }));

const fmt = (v) => (v === undefined ? "-" : v.toFixed(2));
console.log(`${"shape".padEnd(32)} ${"wasm µs".padStart(9)} ${"native µs".padStart(10)} ${"ratio".padStart(6)}`);
for (const r of rows) {
  const ratio = r.native ? (r.wasm / r.native).toFixed(2) : "-";
  console.log(`${r.name.padEnd(32)} ${fmt(r.wasm).padStart(9)} ${fmt(r.native).padStart(10)} ${ratio.padStart(6)}`);
}
const slowest = rows.reduce((a, b) => (b.wasm > a.wasm ? b : a));
const wasmMedian = median(rows.map((r) => r.wasm));
console.log(`\nmedian over ${rows.length} shapes: wasm ${fmt(wasmMedian)} µs a step`);
console.log(`slowest: ${slowest.name}, wasm ${fmt(slowest.wasm)} µs`);
if (native.size) {
  const nativeMedian = median(rows.map((r) => r.native));
  const ratios = rows.map((r) => r.wasm / r.native);
  console.log(`native: median ${fmt(nativeMedian)} µs, ${slowest.name} ${fmt(slowest.native)} µs`);
  console.log(
    `wasm / native: median ratio ${median(ratios).toFixed(2)}, slowest shape ${(slowest.wasm / slowest.native).toFixed(2)}, ` +
      `largest ratio ${Math.max(...ratios).toFixed(2)}`,
  );
}
