// The page's budgets, measured in headless chromium on this machine and printed for
// docs/performance.md: the size of its files after gzip, the time to the first board, a new
// 9 x 9 hard puzzle (median of 20 seeds) and the explainer's next step. It reports and
// never fails on a figure: a slow machine is no fault of the page.
//   node tests/web/budgets.mjs [SITE]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../../scripts/web-serve.mjs";

const Source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const Site = process.argv[2] || process.env.ZELKAN_SITE || path.join(Source, "build/web/site");
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2; };
const ms = (x) => x.toFixed(1) + " ms";

let total = 0, gzipped = 0;
for (const name of fs.readdirSync(Site).sort()) {
  const bytes = fs.readFileSync(path.join(Site, name));
  const packed = zlib.gzipSync(bytes, { level: 9 }).length;
  total += bytes.length;
  gzipped += packed;
  console.log(`file ${name}: ${bytes.length} bytes, ${packed} gzipped`);
}
console.log(`files: ${total} bytes, ${gzipped} bytes gzipped (${(gzipped / 1024).toFixed(1)} KiB; budget 1 MB)`);

const server = await serve(Site);
const base = `http://127.0.0.1:${server.address().port}/`;
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zelkan-budgets-"));
const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({ executablePath: "/usr/bin/chromium", headless: true, args, userDataDir: scratch });
try {
  for (const hash of ["", "#size=9&difficulty=hard&seed=42"]) {
    const times = [], runtime = [];
    for (let i = 0; i < 7; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.goto(base + hash);
      await page.waitForFunction(() => window.zelkanFirstBoard !== undefined);
      times.push(await page.evaluate(() => window.zelkanFirstBoard));
      runtime.push(await page.evaluate(() => performance.getEntriesByName("zelkan-runtime")[0].startTime));
      await context.close();
    }
    console.log(`first board ${hash || "(default puzzle)"}: median ${ms(median(times))} of ${times.length} loads, slowest ${ms(Math.max(...times))} (budget 1000 ms); ` +
      `the module running at median ${ms(median(runtime))}`);
  }

  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.goto(base + "#size=9&difficulty=hard&seed=42");
  await page.waitForFunction(() => window.zelkanFirstBoard !== undefined);
  const made = await page.evaluate(() => {
    const out = [];
    for (let seed = 1; seed <= 20; ++seed) {
      const t = performance.now();
      const reply = JSON.parse(Module.ccall("zk_new", "string", ["number", "number", "number"], [9, 3, seed]));
      out.push([performance.now() - t, reply.done]);
    }
    return out;
  });
  if (made.some(([, done]) => !done)) throw new Error("a 9 x 9 hard puzzle was not made");
  const making = made.map(([t]) => t);
  console.log(`new 9x9 hard (seeds 1..20): median ${ms(median(making))}, slowest ${ms(Math.max(...making))} (budget 300 ms)`);

  const steps = await page.evaluate(() => {
    JSON.parse(Module.ccall("zk_new", "string", ["number", "number", "number"], [9, 3, 42]));
    const out = [];
    for (let i = 0; i < 400; ++i) {
      const t = performance.now();
      const step = JSON.parse(Module.ccall("zk_explain", "string", [], []));
      out.push(performance.now() - t);
      if (!step.applies) break;
      Module.ccall("zk_apply", "string", [], []);
    }
    return out;
  });
  console.log(`explainer's next step (9x9 hard #42, ${steps.length} steps to the end, the first counting the solutions): ` +
    `first ${ms(steps[0])}, median ${ms(median(steps))}, slowest ${ms(Math.max(...steps))} (budget 100 ms)`);
  await context.close();
} finally {
  await browser.close();
  server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
}
