// How long a glyph drag in the playground takes from a pointer move to the
// painted frame that shows it, in Chromium (Debian's /usr/bin/chromium
// through playwright-core), with real mouse events.
//   node web/bench/drag_frames.mjs [WEB_DIR ...]
// WEB_DIR is a folder holding pavlshape.js, dist/ and playground/ (web/ by
// default); several are measured one after the other in the same browser, so
// two versions of the page compare side by side. Prints the median and the
// 95th percentile in milliseconds per shape.
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css" };

/** A static server for `dir` on 127.0.0.1; `close()` stops it. */
export async function serve(dir) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    try {
      const body = await readFile(join(dir, path.endsWith("/") ? path + "index.html" : path));
      res.writeHead(200, { "content-type": TYPES[extname(path)] ?? "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { origin: `http://127.0.0.1:${server.address().port}`, close: () => new Promise((done) => server.close(done)) };
}

export function percentile(values, p) {
  const v = [...values].sort((a, b) => a - b);
  return v[Math.min(v.length - 1, Math.ceil((p / 100) * v.length) - 1)];
}

// In the page: every pointer move stamps its time; the frame after it runs
// its animation callbacks, paints, and then the posted message runs. Each
// move gives two samples: from the event's time stamp (its dispatch, so the
// wait for the frame is included) and from its delivery to the page's
// listeners (the page's own work and the paint).
export function installProbe() {
  window.dragSamples = { dispatch: [], delivery: [] };
  const channel = new MessageChannel();
  let waiting = [];
  channel.port1.onmessage = () => {
    const now = performance.now();
    for (const [stamp, delivered] of waiting) {
      window.dragSamples.dispatch.push(now - stamp);
      window.dragSamples.delivery.push(now - delivered);
    }
    waiting = [];
  };
  window.addEventListener(
    "pointermove",
    (event) => {
      if (!event.buttons) return;
      const first = waiting.length === 0;
      waiting.push([event.timeStamp, performance.now()]);
      if (first) requestAnimationFrame(() => channel.port2.postMessage(0));
    },
    { capture: true },
  );
}

/**
 * Drags glyph 0 of the page's shape in a circle of `radius` CSS pixels,
 * `moves` pointer moves, and returns each move's times to its painted frame
 * in milliseconds: `{ dispatch: [...], delivery: [...] }`.
 */
export async function dragFrames(page, { moves = 300, radius = 60 } = {}) {
  await page.evaluate(installProbe);
  const box = await page.locator('#glyphs rect[data-glyph="0"]').boundingBox();
  const cx = box.x + box.width / 2;
  const cy = box.y + box.height / 2;
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  for (let i = 1; i <= moves; ++i) {
    const a = (2 * Math.PI * i) / 100;
    await page.mouse.move(cx + radius * Math.sin(a), cy - radius * (1 - Math.cos(a)));
  }
  // The last frame lands before the samples are read.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  await page.mouse.up();
  return page.evaluate(() => window.dragSamples);
}

// A straight-form curve of a thousand nodes, and a simple shape.
export const SHAPES = [
  { label: "donut, straight form", hash: "#shape=donut&straight=1" },
  { label: "arrow-right", hash: "#shape=arrow-right" },
];

async function main(dirs) {
  const require = createRequire(fileURLToPath(new URL("../package.json", import.meta.url)));
  const { chromium } = require("playwright-core");
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  try {
    const head = ["page".padEnd(40), "shape".padEnd(22), "moves".padStart(5)];
    for (const what of ["dispatch", "delivery"]) head.push(`${what} median`.padStart(16), "p95".padStart(6));
    console.log(head.join(" "), "(ms)");
    for (const dir of dirs) {
      const server = await serve(dir);
      for (const shape of SHAPES) {
        const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
        await page.goto(`${server.origin}/playground/index.html${shape.hash}`);
        await page.waitForSelector("body[data-ready=true]");
        const samples = await dragFrames(page);
        const line = [dir.padEnd(40), shape.label.padEnd(22), String(samples.dispatch.length).padStart(5)];
        for (const what of ["dispatch", "delivery"]) {
          line.push(percentile(samples[what], 50).toFixed(1).padStart(16), percentile(samples[what], 95).toFixed(1).padStart(6));
        }
        console.log(line.join(" "));
        await page.close();
      }
      await server.close();
    }
  } finally {
    await browser.close();
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL("..", import.meta.url));
  await main(process.argv.length > 2 ? process.argv.slice(2) : [here]);
}
