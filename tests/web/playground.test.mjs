// The playground in real Chromium (Debian's /usr/bin/chromium through
// playwright-core), served from web/ by a static server this test starts on
// 127.0.0.1 and stops. Real mouse events drag a glyph and the rectangle; the
// drawn outline must be what the module gives for the calls the page made.
//   PAVLSHAPE_ARTIFACTS       where the screenshot goes (ctest sets it)
//   PAVLSHAPE_UPDATE_PICTURE=1  also rewrite docs/playground.png for the README
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { copyFile, mkdir } from "node:fs/promises";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import createPavlshape from "./package_p.mjs";
import { SHAPES, dragFrames, percentile, serve } from "../../web/bench/drag_frames.mjs";

const root = fileURLToPath(new URL("../../", import.meta.url));
const webRoot = join(root, "web");
const require = createRequire(join(webRoot, "package.json"));
const { chromium } = require("playwright-core");

let server;
let browser;
const ps = await createPavlshape();

before(async () => {
  server = await serve(webRoot);
  browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
});

after(async () => {
  await browser?.close();
  await server?.close();
});

// The end of a gesture as the page makes it.
function endOfGesture(s) {
  if (typeof s.endDrag === "function") s.endDrag();
  else {
    const r = s.rect();
    s.resize([r.left, r.top, r.right, r.bottom]);
  }
}

// The calls the page made, as its URL records them, replayed in Node, each
// ended as a gesture.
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
    endOfGesture(s);
  }
  return { shape: s, calls };
}

// The page's own location: replaceState reaches page.url() only later.
const href = (page) => page.evaluate(() => location.href);

async function open(page, hash) {
  await page.goto(`${server.origin}/playground/index.html${hash}`);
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
  page.locator(`#glyph-table tr[data-glyph="${glyph}"][data-axis="${axis}"] td:nth-child(4)`).getAttribute("data-value");

// A page that fails the test on any uncaught error or console error (a
// missing file's 404 among them).
async function watchedPage(context) {
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (e) => page.errors.push(e.message));
  page.on("console", (m) => {
    if (m.type() === "error") page.errors.push(`${m.text()} ${m.location().url ?? ""}`);
  });
  return page;
}

async function screenshot(page) {
  const dir = process.env.PAVLSHAPE_ARTIFACTS ?? join(root, "build", "web-artifacts");
  await mkdir(dir, { recursive: true });
  const picture = join(dir, "playground.png");
  await page.screenshot({ path: picture });
  if (process.env.PAVLSHAPE_UPDATE_PICTURE === "1") await copyFile(picture, join(root, "docs", "playground.png"));
}

test("drag, resize and a shared link in the playground", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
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
  assert.equal(calls.length, 1, `one call for the gesture: ${calls.join(";")}`);
  assert.match(calls[0], /^d0,/);
  assert.equal(await drawnPath(page), shape.svgPath());
  const axes = shape.glyphs()[0].axes;
  const clamped = axes.findIndex((a) => a.percent === a.max || a.percent === a.min);
  assert.ok(clamped >= 0, `no axis clamped: ${JSON.stringify(axes)}`);
  assert.equal(Number(await readoutPercent(page, 0, clamped)), axes[clamped].percent);
  assert.equal(Number(await readoutPercent(page, 0, clamped)), axes[clamped].max);
  shape.delete();

  // Pressed again where it is drawn now, the glyph is grabbed (not the shape
  // selected), and the link gains one call for the second gesture.
  const moved = await centre(page, '#glyphs rect[data-glyph="0"]');
  await page.mouse.move(...moved);
  await page.mouse.down();
  assert.equal(await page.getAttribute('#glyphs rect[data-glyph="0"]', "class"), "glyph active");
  await page.mouse.move(moved[0] - 30, moved[1] + 20, { steps: 20 });
  await page.mouse.up();
  assert.equal(await page.getAttribute("#selection", "visibility"), "hidden");
  ({ shape, calls } = replay(await href(page)));
  assert.equal(calls.length, 2, calls.join(";"));
  assert.match(calls[1], /^d0,/);
  assert.equal(await drawnPath(page), shape.svgPath());
  // The connector starts where the pointer was released.
  const start = await page.$eval("#connector-line", (l) => {
    const p = new DOMPoint(Number(l.getAttribute("x1")), Number(l.getAttribute("y1"))).matrixTransform(l.getScreenCTM());
    return [p.x, p.y];
  });
  assert.equal(await page.getAttribute("#connector", "visibility"), "visible");
  assert.ok(Math.hypot(start[0] - (moved[0] - 30), start[1] - (moved[1] + 20)) < 2, `connector from ${start}`);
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
  await context.grantPermissions(["clipboard-read", "clipboard-write"], { origin: server.origin });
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
  // Without the page's style sheet the glyphs keep their colours.
  const paint = await page.evaluate((text) => {
    const r = new DOMParser().parseFromString(text, "image/svg+xml").querySelector('rect[data-glyph="0"]');
    return [r.getAttribute("fill"), r.getAttribute("stroke")];
  }, picture);
  assert.deepEqual(paint, ["#ffd54f", "#6d4c00"]);

  // The link reproduces the picture and the read-out on a fresh page.
  const url = await href(page);
  const second = await watchedPage(context);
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

  assert.deepEqual([...page.errors, ...second.errors], []);
  await context.close();
});

test("a long drag keeps one call per gesture and a short link", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  await open(page, "#shape=arrow-right");
  const glyph = await centre(page, '#glyphs rect[data-glyph="0"]');
  // A click on a glyph's edge, with no move, is no gesture.
  await page.mouse.click(glyph[0] + 3, glyph[1] + 3);
  assert.ok(!(await href(page)).includes("calls="), await href(page));
  for (let g = 0; g < 3; ++g) {
    await page.mouse.move(...(await centre(page, '#glyphs rect[data-glyph="0"]')));
    await page.mouse.down();
    for (let i = 1; i <= 200; ++i) {
      const a = (2 * Math.PI * i) / 60;
      await page.mouse.move(glyph[0] + 50 * Math.sin(a) - 20 * g, glyph[1] + 40 * (1 - Math.cos(a)));
    }
    await page.mouse.up();
  }
  const url = await href(page);
  const { shape, calls } = replay(url);
  assert.equal(calls.length, 3, calls.join(";"));
  assert.equal(await drawnPath(page), shape.svgPath());
  const hash = new URL(url).hash;
  assert.ok(hash.length < 120, hash);
  assert.ok(!hash.includes("%"), `nothing percent-encoded: ${hash}`);
  assert.match(await page.locator("#title").textContent(), /3 calls in the link/);
  shape.delete();
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("sliders act while they move, values read rounded, empty searches say so", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  await open(page, "#shape=arrow-right");
  const value = (letter) => page.locator(`#adjustments tr[data-letter="${letter}"] td:nth-child(2)`);
  const before = await drawnPath(page);
  const slider = await page.locator('#adjustments tr[data-letter="X"] input').boundingBox();
  const y = slider.y + slider.height / 2;
  await page.mouse.move(slider.x + slider.width * 0.5, y);
  await page.mouse.down();
  await page.mouse.move(slider.x + slider.width * 0.23, y, { steps: 8 });
  await page.waitForFunction((d) => document.querySelector("#outline path").getAttribute("d") !== d, before);
  // Still pressed: the shape follows, the link waits for the release.
  assert.ok(!new URL(await href(page)).hash.includes("calls="));
  const live = Number(await value("X").getAttribute("data-value"));
  assert.notEqual(live, 0.5);
  await page.mouse.move(slider.x + slider.width * 0.3137, y, { steps: 5 });
  await page.mouse.up();

  const { shape, calls } = replay(await href(page));
  assert.equal(calls.length, 1, calls.join(";"));
  assert.match(calls[0], /^sX,0\.\d{1,4}$/, "a value rounded to the slider's step (range / 1000, to a power of ten)");
  assert.equal(await drawnPath(page), shape.svgPath());
  const x = shape.adjustments().X.value;
  assert.equal(Number(await value("X").getAttribute("data-value")), x);
  const shown = await value("X").textContent();
  assert.ok(shown.length <= 6 && Math.abs(Number(shown) - x) < 1e-3, `shown ${shown} for ${x}`);
  shape.delete();

  // From the keyboard each step is a gesture of its own.
  await page.focus('#adjustments tr[data-letter="Y"] input');
  await page.keyboard.press("ArrowRight");
  await page.keyboard.press("ArrowRight");
  const keyed = replay(await href(page));
  assert.equal(keyed.calls.length, 3, keyed.calls.join(";"));
  assert.match(keyed.calls[2], /^sY,/);
  assert.ok(keyed.shape.adjustments().Y.value > 0.25);
  assert.equal(await drawnPath(page), keyed.shape.svgPath());
  keyed.shape.delete();

  // Every number cell reads short.
  const cells = await page.$$eval("#adjustments td[data-value], #glyph-table td[data-value]", (tds) => tds.map((td) => td.textContent));
  assert.ok(cells.length > 0 && cells.every((t) => t.length <= 7), cells.join(" "));

  await page.fill("#search", "no-such-shape");
  assert.equal(await page.locator("#search-note").textContent(), "no shape matches 'no-such-shape'");
  assert.equal(await page.locator("#shape-list option").count(), 0);
  await page.fill("#search", "arrow-r");
  assert.equal(await page.locator("#search-note").textContent(), "");
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("a bad link stays named on the page", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  const cases = [
    ["#shape=arow-right", /unknown shape 'arow-right'; closest names: arrow-right/],
    ["#shape=zzzzzz", /unknown shape 'zzzzzz'/],
    ["#shape=arrow-right&calls=sQ,1", /'Q' is not an adjustment letter/],
    ["#shape=arrow-right&rect=0,0,1", /rect/],
  ];
  for (const [hash, message] of cases) {
    await open(page, hash);
    assert.ok((await drawnPath(page)).startsWith("M"), `${hash}: a shape is drawn`);
    assert.equal(await page.locator("#link-error").isVisible(), true, hash);
    const text = await page.locator("#link-error-text").textContent();
    assert.match(text, message);
    assert.ok(!/pavlshape list/.test(text + (await page.locator("#status").textContent())), `${hash}: ${text}`);
    assert.equal(await page.locator("#link-error-link").textContent(), hash);
    assert.equal(new URL(await href(page)).hash, hash, "the address bar keeps the followed link");
  }
  // A gesture writes a new link; the message about the followed one stays.
  const glyph = await centre(page, '#glyphs rect[data-glyph="0"]');
  await mouseDrag(page, glyph, [glyph[0] + 20, glyph[1] - 10]);
  assert.match(new URL(await href(page)).hash, /calls=d0,/);
  assert.equal(await page.locator("#link-error").isVisible(), true);
  await page.click("#link-error-dismiss");
  assert.equal(await page.locator("#link-error").isVisible(), false);
  // A good link clears it too.
  await open(page, "#shape=zzzzzz");
  await page.evaluate(() => (location.hash = "#shape=donut"));
  await page.waitForFunction(() => document.getElementById("link-error").hidden);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test("the legend names each shape's straight form", async () => {
  const context = await browser.newContext();
  const page = await watchedPage(context);
  const cases = [
    ["callout-oval", "straight form: polygon through the control points"],
    ["callout-cloud", "straight form: polygon through the control points"],
    ["donut", "straight form: curves flattened"],
    ["arrow-right", "straight form (the outline has no curves)"],
  ];
  for (const [name, label] of cases) {
    await open(page, `#shape=${name}`);
    assert.equal(await page.locator("#straight-form-label").textContent(), label, name);
  }
  assert.deepEqual(page.errors, []);
  await context.close();
});

// Each move's time to the painted frame that shows it, over a few hundred
// real mouse moves, printed. From the move's delivery to the page (the
// page's work and the paint) it stays under one frame. From its dispatch the
// browser first holds the move for the next frame, about 13 ms here even for
// a page that does nothing, so that figure gets a second frame of margin
// for a loaded machine.
test("a drag paints within one frame", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  for (const { label, hash } of SHAPES) {
    const page = await watchedPage(context);
    await open(page, hash);
    const samples = await dragFrames(page, { moves: 300 });
    const [median, p95] = [percentile(samples.dispatch, 50), percentile(samples.dispatch, 95)];
    const handled = percentile(samples.delivery, 95);
    console.log(`${label}: move to painted frame median ${median.toFixed(1)} ms, p95 ${p95.toFixed(1)} ms (p95 from delivery ${handled.toFixed(1)} ms)`);
    assert.ok(samples.dispatch.length >= 250, `${samples.dispatch.length} samples`);
    assert.ok(handled < 1000 / 60, `${label}: p95 from delivery ${handled.toFixed(1)} ms`);
    assert.ok(p95 < 2000 / 60, `${label}: p95 from dispatch ${p95.toFixed(1)} ms`);
    // The link took one call for the whole drag.
    assert.equal(replay(await href(page)).calls.length, 1);
    assert.deepEqual(page.errors, []);
    await page.close();
  }
  await context.close();
});

// A thousand-node table draws the rows in view; scrolling brings any row in,
// with the values the module gives.
test("the node table follows its scroll", async () => {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const page = await watchedPage(context);
  await open(page, "#shape=donut&straight=1");
  const donut = ps.create("donut", { straight: true });
  donut.initialize([0, 0, 240, 160]);
  const nodes = donut.nodes();
  const count = nodes.length / 2;
  const shown = () => page.$$eval("#nodes tbody tr:not(.spacer)", (rows) => rows.map((r) => [...r.cells].map((c) => c.textContent)));
  const top = await shown();
  assert.ok(top.length > 10 && top.length < 300, `${top.length} of ${count} rows drawn`);
  assert.deepEqual(top[0].slice(0, 3), ["0", String(nodes[0]), String(nodes[1])]);
  // The whole table keeps its height, so the scroll bar measures all rows.
  const height = await page.$eval("#nodes tbody", (b) => b.getBoundingClientRect().height);
  const row = await page.$eval("#nodes tbody tr:not(.spacer)", (r) => r.getBoundingClientRect().height);
  assert.ok(Math.abs(height - count * row) < count * 0.05, `${height} px for ${count} rows of ${row} px`);
  await page.$eval("#readout", (r) => (r.scrollTop = r.scrollHeight));
  await page.waitForFunction((n) => [...document.querySelectorAll("#nodes tbody tr:not(.spacer)")].some((r) => r.cells[0].textContent === String(n - 1)), count);
  const bottom = (await shown()).find((r) => r[0] === String(count - 1));
  assert.deepEqual(bottom.slice(1, 3), [String(nodes[2 * count - 2]), String(nodes[2 * count - 1])]);
  donut.delete();
  assert.deepEqual(page.errors, []);
  await context.close();
});
