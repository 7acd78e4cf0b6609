// The exporter against headless Chromium drawing the SVG of the same
// diagram (100 catalogue shapes in a grid, each with a two-line label,
// joined by arrowed connectors; 1000x800 pixels), side by side in one run.
//   1. One file per process: export_render against chromium_one.mjs (a
//      Node process that launches the browser, as export scripts do).
//   2. A batch of files in one process: export_render --batch on one
//      thread, pinned to one core, against one browser kept running.
// Usage (after `npm ci` in tests/export and a release build):
//   node bench/export/bench.mjs [path/to/export_render]
// REPS (default 11) sets the per-file repetitions, BATCH (200) the batch
// size, BATCH_REPS (3) the batch repetitions. Figures are medians.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

const require = createRequire(new URL("../../tests/export/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const here = fileURLToPath(new URL(".", import.meta.url));
const bin = process.argv[2] ?? join(here, "../../build/release/bench/export/export_render");
const reps = Number(process.env.REPS ?? 11);
const batch = Number(process.env.BATCH ?? 200);
const batchReps = Number(process.env.BATCH_REPS ?? 3);
const tmp = mkdtempSync(join(tmpdir(), "pavlshape-export-bench-"));

function run(cmd, args) {
  const t0 = process.hrtime.bigint();
  const r = spawnSync(cmd, args, { encoding: "utf8" });
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  if (r.status !== 0) throw new Error(`${cmd} ${args.join(" ")}: ${r.stderr}`);
  return ms;
}
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const pinned = spawnSync("taskset", ["-c", "0", "true"]).status === 0;
const oneCore = (args) => (pinned ? ["taskset", ["-c", "0", bin, ...args]] : [bin, args]);

try {
  run(bin, ["--svg", String(batch), "-o", join(tmp, "svg")]);
  const svgs = readdirSync(join(tmp, "svg")).sort().map((f) => join(tmp, "svg", f));

  // 1. one file per process, alternating so that both see the same machine.
  const oursOne = [];
  const theirsOne = [];
  for (let r = 0; r < reps; ++r) {
    oursOne.push(run(bin, ["-o", join(tmp, "ours.png")]));
    theirsOne.push(run(process.execPath, [join(here, "chromium_one.mjs"), svgs[0], join(tmp, "theirs.png")]));
  }

  // 2. a batch in one process against a browser kept running.
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
  const page = await browser.newPage({ viewport: { width: 1000, height: 800 }, deviceScaleFactor: 1 });
  const oursBatch = [];
  const theirsBatch = [];
  for (let r = 0; r < batchReps; ++r) {
    rmSync(join(tmp, "batch"), { recursive: true, force: true });
    oursBatch.push(run(...oneCore(["--batch", String(batch), "--jobs", "1", "-o", join(tmp, "batch")])) / batch);
    const t0 = process.hrtime.bigint();
    for (let i = 0; i < svgs.length; ++i) {
      const svg = readFileSync(svgs[i], "utf8").replace(/^<\?xml[^>]*>\s*/, "");
      await page.setContent(`<!doctype html><style>html,body{margin:0}svg{display:block}</style>${svg}`);
      await page.screenshot({ path: join(tmp, "browser.png"), clip: { x: 0, y: 0, width: 1000, height: 800 } });
    }
    theirsBatch.push(Number(process.hrtime.bigint() - t0) / 1e6 / batch);
  }
  await browser.close();

  const f = (ms) => ms.toFixed(1).padStart(8) + " ms";
  const line = (what, ours, theirs) =>
    console.log(`${what.padEnd(44)} ours ${f(median(ours))}   chromium ${f(median(theirs))}   ` +
                `ratio ${(median(theirs) / median(ours)).toFixed(1)}x`);
  console.log(`100-shape labelled diagram, 1000x800 PNG; medians (${reps} per-file runs, ${batchReps} batches of ${batch})`);
  line("one file, a process each", oursOne, theirsOne);
  line(`batch of ${batch}, per file${pinned ? " (ours on one core)" : ""}`, oursBatch, theirsBatch);
} finally {
  rmSync(tmp, { recursive: true, force: true });
}
