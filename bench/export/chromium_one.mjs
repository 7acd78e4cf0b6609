// What an export script does with a headless browser: launch Chromium, draw
// one SVG file at its own size, save a PNG screenshot, quit.
//   node chromium_one.mjs IN.svg OUT.png
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";

const require = createRequire(new URL("../../tests/export/package.json", import.meta.url));
const { chromium } = require("playwright-core");

const [input, output] = process.argv.slice(2);
const svg = readFileSync(input, "utf8").replace(/^<\?xml[^>]*>\s*/, "");
const width = Math.ceil(Number(/width="([\d.]+)"/.exec(svg)[1]));
const height = Math.ceil(Number(/height="([\d.]+)"/.exec(svg)[1]));
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium" });
const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor: 1 });
await page.setContent(`<!doctype html><style>html,body{margin:0}svg{display:block}</style>${svg}`);
await page.screenshot({ path: output, clip: { x: 0, y: 0, width, height } });
await browser.close();
