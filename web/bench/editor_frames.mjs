// How long a drag of many selected shapes in the diagram editor takes from a
// pointer move to the painted frame that shows it, in Chromium (Debian's
// /usr/bin/chromium through playwright-core), with real mouse events.
//   node web/bench/editor_frames.mjs [WEB_DIR ...]
// The document is a grid of 1,000 shapes of several classes, some rotated,
// with a connector between every two neighbours in a row (975); a marquee
// selects a 10 x 10 block, 100 shapes with the 100 connectors glued to them
// (10 of them to shapes outside the block), and the pointer drags it in a
// circle.
// Prints the median and the 95th percentile in milliseconds, from the move's
// dispatch and from its delivery to the page, as drag_frames.mjs does.
import { createRequire } from "node:module";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";

import { installProbe, percentile, serve } from "./drag_frames.mjs";

const NAMES = ["rectangle", "flow-terminator", "diamond", "arrow-right", "flow-process", "hexagon", "star-5-point", "callout-oval"];
export const GRID = { columns: 40, rows: 25, pitch: [100, 80], size: [60, 40] };

/** The grid document's file text: shape `r<row>c<col>`, connector `k<row>c<col>` from it to its right neighbour. */
export function gridDiagram({ columns, rows, pitch, size } = GRID) {
  const shapes = [];
  const connectors = [];
  for (let r = 0; r < rows; ++r) {
    for (let c = 0; c < columns; ++c) {
      const [x, y] = [c * pitch[0], r * pitch[1]];
      const shape = { id: `r${r}c${c}`, shape: NAMES[(r * columns + c) % NAMES.length], rect: [x, y, x + size[0], y + size[1]] };
      if ((r + c) % 5 === 0) shape.rotation = 15;
      // The engine puts a callout's tip at the origin; here it points down-left.
      if (shape.shape.startsWith("callout")) shape.adjustments = { handles: [[x - 15, y - 15]] };
      shapes.push(shape);
      if (c + 1 < columns) {
        connectors.push({ id: `k${r}c${c}`, from: { shape: `r${r}c${c}`, site: "right" }, to: { shape: `r${r}c${c + 1}`, site: "left" }, route: "straight", points: [] });
      }
    }
  }
  return JSON.stringify({ format: "pavlshape-diagram", version: 1, shapes, connectors });
}

/** A diagram point's position in the page, in CSS pixels of the viewport. */
export function clientPoint(page, point) {
  return page.evaluate(([x, y]) => {
    const p = new DOMPoint(x, y).matrixTransform(document.getElementById("world").getScreenCTM());
    return [p.x, p.y];
  }, point);
}

/**
 * Selects the grid's 10 x 10 block at the bottom left by marquee and drags it
 * from the middle of shape r5c5 in a circle of `radius` CSS pixels, `moves`
 * pointer moves. Returns each move's times to its painted frame in
 * milliseconds, `{ dispatch: [...], delivery: [...] }`, and the circle's
 * start and end in the page.
 */
export async function editorFrames(page, { moves = 300, radius = 60 } = {}) {
  const [px, py] = GRID.pitch;
  const [w, h] = GRID.size;
  const from = await clientPoint(page, [w / 2, h / 2]);
  const to = await clientPoint(page, [9 * px + w / 2, 9 * py + h / 2]);
  await page.mouse.move(from[0] - (to[0] - from[0]) / 18, from[1] - (to[1] - from[1]) / 18);
  await page.mouse.down();
  await page.mouse.move(...to, { steps: 5 });
  await page.mouse.up();
  await page.evaluate(installProbe);
  const [cx, cy] = await clientPoint(page, [5 * px + w / 2, 5 * py + h / 2]);
  await page.mouse.move(cx, cy);
  await page.mouse.down();
  for (let i = 1; i <= moves; ++i) {
    const a = (2 * Math.PI * i) / 100;
    await page.mouse.move(cx + radius * Math.sin(a), cy - radius * (1 - Math.cos(a)));
  }
  // The last frame lands before the samples are read.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0))));
  const end = [cx + radius * Math.sin((2 * Math.PI * moves) / 100), cy - radius * (1 - Math.cos((2 * Math.PI * moves) / 100))];
  await page.mouse.up();
  return { ...(await page.evaluate(() => window.dragSamples)), start: [cx, cy], end };
}

/** Opens the editor of `origin` on a document given as file text, through its Open button. */
export async function openText(page, origin, text, name = "grid.json") {
  await page.goto(`${origin}/playground/editor.html`);
  await page.waitForSelector("body[data-ready=true]");
  await page.setInputFiles("#open-file", { name, mimeType: "application/json", buffer: Buffer.from(text) });
  await page.waitForFunction((n) => document.getElementById("status").textContent === `opened ${n}`, name);
}

async function main(dirs) {
  const require = createRequire(fileURLToPath(new URL("../package.json", import.meta.url)));
  const { chromium } = require("playwright-core");
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  const text = gridDiagram();
  try {
    const head = ["page".padEnd(40), "moves".padStart(5)];
    for (const what of ["dispatch", "delivery"]) head.push(`${what} median`.padStart(16), "p95".padStart(6));
    console.log(head.join(" "), "(ms)");
    for (const dir of dirs) {
      const server = await serve(dir);
      const page = await browser.newPage({ viewport: { width: 1400, height: 900 } });
      await openText(page, server.origin, text);
      const samples = await editorFrames(page);
      const line = [dir.padEnd(40), String(samples.dispatch.length).padStart(5)];
      for (const what of ["dispatch", "delivery"]) {
        line.push(percentile(samples[what], 50).toFixed(1).padStart(16), percentile(samples[what], 95).toFixed(1).padStart(6));
      }
      console.log(line.join(" "));
      await page.close();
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
