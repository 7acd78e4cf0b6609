// Our PNG of every catalogue shape and of the example diagrams against
// Chromium's rendering of our own SVG of the same scene, pixel by pixel.
// pixelmatch's default anti-aliasing detection and colour threshold (0.1)
// are the tolerance; every picture must agree on 99% of its pixels or more.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, writeFileSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";
import pixelmatch from "pixelmatch";

const cards = process.env.PAVLSHAPE_EXPORT_CARDS;
const artifacts = process.env.PAVLSHAPE_ARTIFACTS;
const goal = 0.99;

test("our PNGs agree with Chromium's rendering of our SVGs", async () => {
  assert.ok(cards, "PAVLSHAPE_EXPORT_CARDS names the program writing the pictures");
  const dir = mkdtempSync(join(tmpdir(), "pavlshape-faithful-"));
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
  try {
    const names = execFileSync(cards, [dir], { encoding: "utf8" }).trim().split("\n");
    assert.ok(names.length > 180, `${names.length} pictures`);
    const page = await browser.newPage({ deviceScaleFactor: 1 });
    const results = [];
    for (const name of names) {
      const ours = PNG.sync.read(readFileSync(join(dir, `${name}.png`)));
      const { width, height } = ours;
      await page.setViewportSize({ width, height });
      const svg = readFileSync(join(dir, `${name}.svg`), "utf8").replace(/^<\?xml[^>]*>\s*/, "");
      await page.setContent(`<!doctype html><style>html,body{margin:0}svg{display:block}</style>${svg}`);
      const theirs = PNG.sync.read(await page.screenshot({ clip: { x: 0, y: 0, width, height } }));
      assert.equal(theirs.width, width, name);
      const diff = new PNG({ width, height });
      const differ = pixelmatch(ours.data, theirs.data, diff.data, width, height, { threshold: 0.1 });
      const agree = 1 - differ / (width * height);
      results.push({ name, agree, differ });
      if (artifacts && agree < 0.999) {
        mkdirSync(artifacts, { recursive: true });
        writeFileSync(join(artifacts, `${name}.diff.png`), PNG.sync.write(diff));
        writeFileSync(join(artifacts, `${name}.chromium.png`), PNG.sync.write(theirs));
      }
    }
    results.sort((a, b) => a.agree - b.agree);
    const pct = (v) => (100 * v).toFixed(3) + "%";
    console.log(`pictures: ${results.length}; worst five:`);
    for (const r of results.slice(0, 5)) console.log(`  ${r.name}: ${pct(r.agree)} agree (${r.differ} pixels differ)`);
    const median = results[Math.floor(results.length / 2)].agree;
    console.log(`median agreement ${pct(median)}`);
    const failing = results.filter((r) => r.agree < goal).map((r) => `${r.name} ${pct(r.agree)}`);
    assert.deepEqual(failing, [], "pictures under 99% agreement");
  } finally {
    await browser.close();
    rmSync(dir, { recursive: true, force: true });
  }
});
