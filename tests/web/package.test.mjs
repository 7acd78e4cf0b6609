// The npm package as a user meets it: the README's snippet run under Node as
// written (its import of "pavlshape" resolved to this package), `npm pack`
// refusing a package without the module, and one version for the package
// and the library.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { cp, mkdir, mkdtemp, readFile, rm, symlink, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { fileURLToPath } from "node:url";

import createPavlshape from "./package_p.mjs";

const root = fileURLToPath(new URL("../../", import.meta.url));
const webRoot = join(root, "web");

async function scratch(t) {
  const dir = await mkdtemp(join(tmpdir(), "pavlshape-package-"));
  t.after(() => rm(dir, { recursive: true, force: true }));
  return dir;
}

test("the README's snippets run under Node as written", async (t) => {
  const readme = await readFile(join(webRoot, "README.md"), "utf8");
  const blocks = [...readme.matchAll(/```js\n([\s\S]*?)```/g)].map((m) => m[1]);
  assert.ok(blocks.length >= 1, "at least one snippet");

  const dir = await scratch(t);
  await mkdir(join(dir, "node_modules"));
  await symlink(webRoot, join(dir, "node_modules", "pavlshape"), "dir");
  const runs = [];
  for (const [i, snippet] of blocks.entries()) {
    assert.match(snippet, /from "pavlshape"/, `snippet ${i + 1} imports the package`);
    await writeFile(join(dir, `snippet${i}.mjs`), snippet);
    const run = spawnSync(process.execPath, [`snippet${i}.mjs`], { cwd: dir, encoding: "utf8" });
    assert.equal(run.status, 0, `snippet ${i + 1}: ${run.stderr}`);
    runs.push(run);
  }

  // The first prints what the package gives for the same calls, and what its
  // comment says.
  const [snippet] = blocks;
  const [run] = runs;
  const ps = await createPavlshape();
  const s = ps.create("arrow-right");
  s.initialize([0, 0, 240, 160]);
  s.drag(0, [160, 140]);
  assert.equal(run.stdout, s.svgPath() + "\n");
  s.delete();
  const promised = snippet.match(/console\.log\(s\.svgPath\(\)\);\s*\/\/ "([^"]*?)(?: \.\.\.)?"/);
  assert.ok(promised, "the comment quotes the output");
  assert.ok(run.stdout.startsWith(promised[1]), `${run.stdout} does not start with ${promised[1]}`);
});

const npm = (args, cwd) => spawnSync("npm", args, { cwd, encoding: "utf8", env: { ...process.env, npm_config_update_notifier: "false" } });

test("npm pack needs the module built", async (t) => {
  // Without dist/ it fails and says why.
  const dir = await scratch(t);
  for (const f of ["package.json", "pavlshape.js", "pavlshape.d.ts", "README.md", "playground"]) {
    await cp(join(webRoot, f), join(dir, f), { recursive: true });
  }
  const bare = npm(["pack", "--dry-run"], dir);
  assert.notEqual(bare.status, 0, bare.stdout);
  assert.match(bare.stderr, /dist\/pavlshape-module\.mjs is missing/);

  // With it, the module is in the package.
  const built = npm(["pack", "--dry-run", "--json"], webRoot);
  assert.equal(built.status, 0, built.stderr);
  const [listing] = JSON.parse(built.stdout.slice(built.stdout.indexOf("[")));
  const files = listing.files.map((f) => f.path);
  for (const f of ["dist/pavlshape-module.mjs", "pavlshape.js", "pavlshape.d.ts", "playground/index.html"]) {
    assert.ok(files.includes(f), `${f} in ${files.join(", ")}`);
  }
});

test("the package's version is the library's", async () => {
  const header = await readFile(join(root, "include", "pavlshape", "version.h"), "utf8");
  const part = (name) => header.match(new RegExp(`#define PAVLSHAPE_VERSION_${name} (\\d+)`))[1];
  const library = `${part("MAJOR")}.${part("MINOR")}.${part("PATCH")}`;
  const pkg = JSON.parse(await readFile(join(webRoot, "package.json"), "utf8"));
  const lock = JSON.parse(await readFile(join(webRoot, "package-lock.json"), "utf8"));
  assert.equal(pkg.version, library);
  assert.equal(lock.version, library);
  assert.equal(lock.packages[""].version, library);
});
