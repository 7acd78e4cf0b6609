// The playground in real Chromium (Debian's /usr/bin/chromium through
// playwright-core), served from web/ by a static server this test starts on
// 127.0.0.1 and stops. Real mouse events drag a glyph and the rectangle; the
// drawn outline must be what the module gives for the calls the page made.
//   PAVLSHAPE_ARTIFACTS       where the screenshot goes (ctest sets it)
//   PAVLSHAPE_UPDATE_PICTURE=1  also rewrite docs/playground.png for the README
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { copyFile, mkdir, readFile } from "node:fs/promises";
import { extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";

import createPavlshape from "./package_p.mjs";

const root = fileURLToPath(new URL("../../", import.meta.url));
const webRoot = join(root, "web");
const require = createRequire(join(webRoot, "package.json"));
const { chromium } = require("playwright-core");

const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".css": "text/css" };
let server;
let origin;
let browser;
const ps = await createPavlshape();

before(async () => {
  server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, "http://x").pathname));
    try {
      const body = await readFile(join(webRoot, path.endsWith("/") ? path + "index.html" : path));
      res.writeHead(200, { "content-type": types[extname(path)] ?? "application/octet-stream" });
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
});

after(async () => {
  await browser?.close();
  await new Promise((resolve) => server.close(resolve));
});

// The calls the page made, as its URL records them, replayed in Node.
function replay(url) {
  const params = new URLSearchParams(new URL(url).hash.slice(1));
  const s = ps.create(params.get("shape"), { straight: params.get("straight") === "1", flipHonour: params.get("flip") === "1" });
  assert.equal(s.initialize(params.get("rect").split(",").map(Number)), true);
  const calls = (params.get("calls") ?? "").split(";").filter(Boolean);
  for (const c of calls) {
    const a = c.slice(1).split(",");
    if (c[0] === "d") s.drag(Number(a[0]), [Number(a[1]), Number(a[2])]);
    else if (c[0] === "r") s.resize(a.map(Number));
    else if (c[0] === "s") {
      s.set(a[0], Number(a[1]));
      s.finishSetters();
    } else throw new Error(`unexpected call ${c}`);
  }
  return { shape: s, calls };
}

// The page's own location: replaceState reaches page.url() only later.
const href = (page) => page.evaluate(() => location.href);

async function open(page, hash) {
  await page.goto(`${origin}/playground/index.html${hash}`);
  await page.waitForSelector("body[data-ready=true]");
}

const drawnPath = (page) => page.$$eval("#outline path", (paths) => paths.map((p) => p.getAttribute("d")).join(" "));

async function centre(page, selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, selector);
  return [box.x + box.width / 2, box.y + box.height / 2];
}

async function mouseDrag(page, from, to) {
  await page.mouse.move(...from);
  await page.mouse.down();
  await page.mouse.move(...to, { steps: 12 });
  await page.mouse.up();
}

const readoutPercent = (page, glyph, axis) =>
  page.locator(`#glyph-table tr[data-glyph="${glyph}"][data-axis="${axis}"] td:nth-child(4)`).textContent();

async function screenshot(page) {
  const dir = process.env.PAVLSHAPE_ARTIFACTS ?? join(root, "build", "web-artifacts");
  await mkdir(dir, { recursive: true });
  const picture = join(dir, "playground.png");
  await page.screenshot({ path: picture });
  if (process.env.PAVLSHAPE_UPDATE_PICTURE === "1") await copyFile(picture, join(root, "docs", "playground.png"));
}

test("drag, resize and a shared link in the playground", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await open(page, "#shape=arrow-right");
  assert.equal(await page.locator("#shape-list").inputValue(), "arrow-right");

  // Host geometry: the sites, a connector from the pointer to the perimeter
  // point, and a click inside the shape selecting it.
  const fresh = ps.create("arrow-right");
  fresh.initialize([0, 0, 240, 160]);
  const sites = await page.$$eval("#sites circle", (cs) => cs.map((c) => ({ name: c.dataset.site, x: Number(c.getAttribute("cx")), y: Number(c.getAttribute("cy")) })));
  assert.deepEqual(sites, fresh.sites());
  const canvasBox = await page.locator("#canvas").boundingBox();
  await page.mouse.move(canvasBox.x + 40, canvasBox.y + 60);
  const line = await page.$eval("#connector-line", (l) => ["x1", "y1", "x2", "y2"].map((a) => Number(l.getAttribute(a))));
  assert.equal(await page.getAttribute("#connector", "visibility"), "visible");
  assert.deepEqual(fresh.perimeterPoint([line[0], line[1]]), { x: line[2], y: line[3] });
  assert.equal(fresh.contains([line[0], line[1]]), false);
  const body = await page.locator("#outline path").boundingBox();
  await page.mouse.click(body.x + body.width * 0.3, body.y + body.height / 2);
  assert.equal(await page.getAttribute("#selection", "visibility"), "visible");
  const bounds = fresh.bounds();
  assert.deepEqual(
    await page.$eval("#selection", (r) => ["x", "y", "width", "height"].map((a) => Number(r.getAttribute(a)))),
    [bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top],
  );
  await page.mouse.click(canvasBox.x + 20, canvasBox.y + 20);
  assert.equal(await page.getAttribute("#selection", "visibility"), "hidden");
  fresh.delete();

  // Glyph 0 (the head's corner) far right and up, beyond where it clamps.
  const glyph = await centre(page, '#glyphs rect[data-glyph="0"]');
  await mouseDrag(page, glyph, [glyph[0] + 400, glyph[1] - 300]);
  let { shape, calls } = replay(await href(page));
  assert.ok(calls.length >= 5 && calls.every((c) => c.startsWith("d0,")), `calls: ${calls.join(";")}`);
  assert.equal(await drawnPath(page), shape.svgPath());
  const axes = shape.glyphs()[0].axes;
  const clamped = axes.findIndex((a) => a.percent === a.max || a.percent === a.min);
  assert.ok(clamped >= 0, `no axis clamped: ${JSON.stringify(axes)}`);
  assert.equal(Number(await readoutPercent(page, 0, clamped)), axes[clamped].percent);
  assert.equal(Number(await readoutPercent(page, 0, clamped)), axes[clamped].max);
  shape.delete();

  // The right-bottom corner (top right on screen: y points up) out and up.
  const corner = await page.$$eval("#rect-handles rect", (rects) => {
    const b = rects[2].getBoundingClientRect();
    return [b.x + b.width / 2, b.y + b.height / 2];
  });
  await mouseDrag(page, corner, [corner[0] + 120, corner[1] - 60]);
  ({ shape } = replay(await href(page)));
  const rect = shape.rect();
  assert.equal(rect.left, 0);
  assert.equal(rect.top, 0);
  assert.ok(rect.right > 240 && rect.bottom > 160, JSON.stringify(rect));
  assert.equal(await drawnPath(page), shape.svgPath());
  shape.delete();
  await page.mouse.move(canvasBox.x + 70, canvasBox.y + canvasBox.height - 40); // the connector in the picture
  await screenshot(page);

  // The left edge past the right one: the rectangle is passed mirrored.
  const left = await page.$$eval("#rect-handles rect", (rects) => {
    const b = rects[4].getBoundingClientRect();
    return [b.x + b.width / 2, b.y + b.height / 2];
  });
  const right = await page.$$eval("#rect-handles rect", (rects) => rects[5].getBoundingClientRect().x);
  await mouseDrag(page, left, [right + 150, left[1]]);
  ({ shape } = replay(await href(page)));
  assert.ok(shape.rect().left > shape.rect().right, JSON.stringify(shape.rect()));
  assert.equal(await drawnPath(page), shape.svgPath());

  // Copy as JSON gives the module's toJSON for the same calls.
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin });
  await page.click("#copy-json");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("copied"));
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(JSON.stringify(JSON.parse(copied)), JSON.stringify(shape.toJSON()));
  await page.evaluate(() => (document.getElementById("status").textContent = ""));
  await page.click("#copy-svg");
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("copied"));
  const picture = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(picture.startsWith('<?xml version="1.0" encoding="UTF-8"?>\n<svg'), picture.slice(0, 80));
  assert.ok(picture.includes(`d="${shape.svgPath()}"`));
  assert.ok(!picture.includes("rect-handle"));

  // The link reproduces the picture and the read-out on a fresh page.
  const url = await href(page);
  const second = await context.newPage();
  await second.goto(url);
  await second.waitForSelector("body[data-ready=true]");
  assert.equal(await drawnPath(second), shape.svgPath());
  assert.equal(await second.locator("#rects").textContent(), await page.locator("#rects").textContent());
  assert.equal(await second.locator("#nodes tbody").innerHTML(), await page.locator("#nodes tbody").innerHTML());
  shape.delete();

  // A shape picked from the search box draws as the module does.
  await page.fill("#search", "star-5");
  await page.press("#search", "Enter");
  await page.waitForFunction(() => location.hash.includes("shape=star-5-point"));
  const star = ps.create("star-5-point");
  star.initialize([0, 0, 240, 160]);
  assert.equal(await drawnPath(page), star.svgPath());
  star.delete();

  // A bad link names the mistake and still shows a shape.
  await open(second, "#shape=arow-right");
  assert.match(await second.locator("#status").textContent(), /unknown shape 'arow-right'; closest names: arrow-right/);
  assert.ok((await drawnPath(second)).startsWith("M"));

  assert.deepEqual(errors, []);
  await context.close();
});
