// Routes the same scenes with our router (WebAssembly) and with the anchor,
// libavoid-js, used as a black box through its documented API, in one run.
// Reports per scene: the whole routing time, the drag step median and 95th
// percentile, and the quality of the routes, measured by the same code for
// both: routes through a shape, bends, length, crossings, overlapping
// segments.
//   bench/route/build.sh && node bench/route/bench.mjs [--anchor-max-links N] [--anchor-drag-steps N]
//     [--only NAME] [--bend-cost N]
import { readFileSync, readdirSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { performance } from "node:perf_hooks";
import { createRequire } from "node:module";
import { AvoidLib } from "libavoid-js";

// The module is CommonJS: the runtime of this emscripten needs __dirname.
const createRouterModule = createRequire(import.meta.url)("./out/router.cjs");

const here = dirname(fileURLToPath(import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
// The anchor takes seconds per whole routing at 300 connectors; beyond this
// many connectors it is left out (its column says so).
const anchorMaxLinks = Number(option("--anchor-max-links", "1000"));
const only = option("--only", "");
// The anchor's drag steps take seconds each at 300 shapes: this many of the
// 60 are run for it (median and p95 over those).
const anchorDragSteps = Number(option("--anchor-drag-steps", "60"));
// Our bend cost; -1 keeps the library's default.
const bendCost = Number(option("--bend-cost", "-1"));
const margin = 8;
const spacing = 6;

const sceneDir = join(here, "out", "scenes");
const order = (n) => {
  const m = /-(\d+)x(\d+)$/.exec(n);
  return m ? Number(m[1]) * 10000 + Number(m[2]) : 0;
};
const names = readdirSync(sceneDir)
  .filter((f) => f.endsWith(".json"))
  .map((f) => f.slice(0, -5))
  .filter((n) => !only || n.includes(only))
  .sort((a, b) => order(a) - order(b) || a.localeCompare(b));

const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const p95 = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s[Math.min(s.length - 1, Math.floor(s.length * 0.95))];
};

// Drops repeated points and merges straight runs.
function simplify(points) {
  const out = [];
  for (const p of points) {
    if (out.length && out[out.length - 1][0] === p[0] && out[out.length - 1][1] === p[1]) continue;
    out.push(p);
    while (out.length >= 3) {
      const [a, b, c] = out.slice(-3);
      const straight =
        (a[0] === b[0] && b[0] === c[0] && a[1] < b[1] === b[1] < c[1]) ||
        (a[1] === b[1] && b[1] === c[1] && a[0] < b[0] === b[0] < c[0]);
      if (!straight) break;
      out.splice(out.length - 2, 1);
    }
  }
  return out;
}

// A route that starts and ends at its ends (within a unit, for the anchor's
// fractional pins) and is orthogonal. The anchor gives some connectors a
// straight line from a shape's middle instead: those are counted as failed
// and the quality totals cover only connectors both routers routed.
function valid(scene, r, pts) {
  const l = scene.links[r];
  if (pts.length < 1) return false;
  const near = (p, e) => Math.abs(p[0] - e.x) <= 1 && Math.abs(p[1] - e.y) <= 1;
  if (!near(pts[0], l.from) || !near(pts[pts.length - 1], l.to)) return false;
  for (let s = 0; s + 1 < pts.length; s++) {
    if (pts[s][0] !== pts[s + 1][0] && pts[s][1] !== pts[s + 1][1]) return false;
  }
  return true;
}

function quality(scene, routes, counted) {
  const boxes = scene.shapes.map((s) => s.box);
  let through = 0, bends = 0, length = 0, diagonal = 0;
  const hs = [], vs = [];
  routes.forEach((pts, r) => {
    if (!counted[r]) return;
    const link = scene.links[r];
    bends += Math.max(0, pts.length - 2);
    let entered = false;
    for (let s = 0; s + 1 < pts.length; s++) {
      const [ax, ay] = pts[s], [bx, by] = pts[s + 1];
      length += Math.abs(bx - ax) + Math.abs(by - ay);
      if (ax !== bx && ay !== by) diagonal++;
      const x0 = Math.min(ax, bx), x1 = Math.max(ax, bx), y0 = Math.min(ay, by), y1 = Math.max(ay, by);
      if (ay === by) hs.push([ay, x0, x1, r]);
      else vs.push([ax, y0, y1, r]);
      boxes.forEach(([l, t, rr, b], k) => {
        if ((s === 0 && k === link.from.shape) || (s + 2 === pts.length && k === link.to.shape)) return;
        if (l < x1 && x0 < rr && t < y1 && y0 < b) entered = true;
      });
    }
    if (entered) through++;
  });
  let crossings = 0;
  vs.sort((a, b) => a[0] - b[0]);
  for (const [y, x0, x1, r] of hs) {
    let lo = 0, hi = vs.length;
    while (lo < hi) {
      const mid = (lo + hi) >> 1;
      if (vs[mid][0] <= x0) lo = mid + 1;
      else hi = mid;
    }
    for (let i = lo; i < vs.length && vs[i][0] < x1; i++) {
      const [, y0, y1, r2] = vs[i];
      if (r2 !== r && y0 < y && y < y1) crossings++;
    }
  }
  let overlaps = 0;
  for (const segs of [hs, vs]) {
    const byLine = new Map();
    for (const s of segs) {
      if (!byLine.has(s[0])) byLine.set(s[0], []);
      byLine.get(s[0]).push(s);
    }
    for (const line of byLine.values()) {
      line.sort((a, b) => a[1] - b[1]);
      for (let i = 0; i < line.length; i++) {
        for (let j = i + 1; j < line.length && line[j][1] < line[i][2]; j++) {
          if (line[j][3] !== line[i][3]) overlaps++;
        }
      }
    }
  }
  return { through, bends, length, crossings, overlaps, diagonal };
}

function moved(box, [dx, dy]) {
  return [box[0] + dx, box[1] + dy, box[2] + dx, box[3] + dy];
}

async function runOurs(M, scene) {
  const t0 = performance.now();
  const router = new M.Router(margin, bendCost);
  scene.shapes.forEach((s) => router.addObstacle(...s.box));
  const end = (e) => [e.x, e.y, e.dir, e.shape];
  scene.links.forEach((l) => router.addConnector(...end(l.from), ...end(l.to)));
  router.update();
  const whole = performance.now() - t0;
  const routes = scene.links.map((_, i) => {
    const flat = router.route(i);
    const pts = [];
    for (let k = 0; k < flat.length; k += 2) pts.push([flat[k], flat[k + 1]]);
    return simplify(pts);
  });
  const fallbacks = scene.links.filter((_, i) => router.fallback(i)).length;
  // The drag: the shape moves, its glued ends move with it, one update.
  const id = scene.drag.shape;
  const glued = scene.links.map((l, i) => i).filter((i) => scene.links[i].from.shape === id || scene.links[i].to.shape === id);
  const steps = [];
  for (const step of scene.drag.steps) {
    const s0 = performance.now();
    router.moveObstacle(id, ...moved(scene.shapes[id].box, step));
    for (const i of glued) {
      const l = scene.links[i];
      const shift = (e) => (e.shape === id ? [e.x + step[0], e.y + step[1], e.dir, e.shape] : end(e));
      router.setEnds(i, ...shift(l.from), ...shift(l.to));
    }
    router.update();
    steps.push(performance.now() - s0);
  }
  router.delete();
  return { whole, routes, steps, fallbacks };
}

function runAnchor(A, scene) {
  const dirFlag = { 1: A.ConnDirLeft, 2: A.ConnDirRight, 3: A.ConnDirUp, 4: A.ConnDirDown };
  const t0 = performance.now();
  const router = new A.Router(A.OrthogonalRouting);
  router.setRoutingParameter(A.shapeBufferDistance, margin);
  router.setRoutingParameter(A.idealNudgingDistance, spacing);
  const shapes = scene.shapes.map(
    (s) => new A.ShapeRef(router, new A.Rectangle(new A.Point(s.box[0], s.box[1]), new A.Point(s.box[2], s.box[3]))),
  );
  let classId = 1;
  const pinEnd = (e) => {
    const [l, t, r, b] = scene.shapes[e.shape].box;
    const id = classId++;
    const pin = new A.ShapeConnectionPin(shapes[e.shape], id, (e.x - l) / (r - l), (e.y - t) / (b - t), true, 0, dirFlag[e.dir]);
    pin.setExclusive(false);
    return new A.ConnEnd(shapes[e.shape], id);
  };
  const conns = scene.links.map((l) => new A.ConnRef(router, pinEnd(l.from), pinEnd(l.to)));
  router.processTransaction();
  const whole = performance.now() - t0;
  const read = () =>
    conns.map((c) => {
      const route = c.displayRoute();
      const pts = [];
      for (let i = 0; i < route.size(); i++) {
        const p = route.get_ps(i);
        pts.push([Math.round(p.x), Math.round(p.y)]);
      }
      return simplify(pts);
    });
  const routes = read();
  const id = scene.drag.shape;
  const steps = [];
  let last = [0, 0];
  for (const step of scene.drag.steps.slice(0, anchorDragSteps)) {
    const s0 = performance.now();
    router.moveShape(shapes[id], step[0] - last[0], step[1] - last[1]);
    router.processTransaction();
    steps.push(performance.now() - s0);
    last = step;
  }
  return { whole, routes, steps, fallbacks: 0 };
}

await AvoidLib.load();
const A = AvoidLib.getInstance();
const M = await createRouterModule();
const fmt = (x, d = 1) => (x === undefined ? "-" : x.toFixed(d));
const rows = [];
console.log(
  "| scene | router | whole ms | drag median ms | drag p95 ms | failed | compared | through | bends | length | crossings | overlaps | fallbacks |",
);
console.log("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|");
for (const name of names) {
  const scene = JSON.parse(readFileSync(join(sceneDir, `${name}.json`), "utf8"));
  const results = [["ours (wasm)", await runOurs(M, scene)]];
  if (scene.links.length <= anchorMaxLinks) results.push(["anchor", runAnchor(A, scene)]);
  else results.push(["anchor", null]);
  const ran = results.filter(([, r]) => r);
  const counted = scene.links.map((_, i) => ran.every(([, r]) => valid(scene, i, r.routes[i])));
  for (const [who, r] of results) {
    if (!r) {
      console.log(`| ${name} | ${who} | not run (over ${anchorMaxLinks} connectors) | | | | | | | | | |`);
      continue;
    }
    const q = quality(scene, r.routes, counted);
    const failed = scene.links.filter((_, i) => !valid(scene, i, r.routes[i])).length;
    const both = counted.filter(Boolean).length;
    rows.push({ name, who, whole: r.whole, median: median(r.steps), p95: p95(r.steps), ...q });
    console.log(
      `| ${name} | ${who} | ${fmt(r.whole)} | ${fmt(median(r.steps), 2)} | ${fmt(p95(r.steps), 2)} | ${failed} | ${both} | ${q.through} | ${q.bends} | ${q.length} | ${q.crossings} | ${q.overlaps} | ${r.fallbacks} |`,
    );
  }
}
// Ratios ours / anchor where both ran.
console.log("\n| scene | whole time | drag p95 | bends | length | crossings | overlaps |");
console.log("|---|---:|---:|---:|---:|---:|---:|");
for (const name of names) {
  const o = rows.find((r) => r.name === name && r.who !== "anchor");
  const a = rows.find((r) => r.name === name && r.who === "anchor");
  if (!o || !a) continue;
  const ratio = (x, y) => (y === 0 ? (x === 0 ? "1.00" : "inf") : (x / y).toFixed(2));
  console.log(
    `| ${name} | ${ratio(o.whole, a.whole)} | ${ratio(o.p95, a.p95)} | ${ratio(o.bends, a.bends)} | ${ratio(o.length, a.length)} | ${ratio(o.crossings, a.crossings)} | ${ratio(o.overlaps, a.overlaps)} |`,
  );
}
