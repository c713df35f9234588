// The page in a real browser: Debian's chromium, headless, driven over the DevTools
// protocol. The puzzles are checked against what zelkan-cli of the same tree writes and
// solves, so the page is held to the very generator and reader of the desktop program.
//
//   ZELKAN_SITE    the built page (build/web/site)
//   ZELKAN_CLI     zelkan-cli (default: build/ci/bin/zelkan-cli beside the site's build)
//   ZELKAN_SHOTS   where the screenshots go (default: build/web/screenshots)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import puppeteer from "puppeteer-core";
import { serve } from "../../scripts/web-serve.mjs";

const Source = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const Site = process.env.ZELKAN_SITE || path.join(Source, "build/web/site");
const Cli = process.env.ZELKAN_CLI || path.join(Source, "build/ci/bin/zelkan-cli");
const Shots = process.env.ZELKAN_SHOTS || path.join(Source, "build/web/screenshots");
const Scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zelkan-web-"));

let server, browser, base;

before(async () => {
  assert.ok(fs.existsSync(path.join(Site, "index.html")), `no page in ${Site}: run scripts/web build`);
  assert.ok(fs.existsSync(Cli), `no zelkan-cli at ${Cli}`);
  server = await serve(Site);
  base = `http://127.0.0.1:${server.address().port}/`;
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync"];
  // Chromium's sandbox refuses to start as root; anyone else keeps it.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  browser = await puppeteer.launch({
    executablePath: process.env.ZELKAN_CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args,
    userDataDir: fs.mkdtempSync(path.join(Scratch, "profile-")),
  });
  fs.mkdirSync(Shots, { recursive: true });
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.close();
  fs.rmSync(Scratch, { recursive: true, force: true });
});

// --- What zelkan-cli says ---
function generated(size, level, seed) {
  const dir = fs.mkdtempSync(path.join(Scratch, "gen-"));
  execFileSync(Cli, ["generate", "--size", String(size), "--difficulty", level, "--seed", String(seed), "--count", "1", "-o", dir]);
  const [name] = fs.readdirSync(dir);
  return { file: path.join(dir, name), text: fs.readFileSync(path.join(dir, name), "latin1") };
}
function solved(file) {
  return execFileSync(Cli, ["solve", file], { encoding: "latin1" }).trim().split("\n").map((l) => l.trim().split("").map(Number));
}
// The labels a case file puts on the board, by "C,R" of each cage's first cell.
function labelsOfCase(text) {
  const lines = text.split(/\r\n|\r|\n/).filter((l) => l.trim() !== "" && !l.startsWith("{"));
  const size = Number(lines[0]);
  const labels = new Map();
  for (let i = 1; i + 1 < lines.length; i += 2) {
    const first = /\((\d),(\d)\)/.exec(lines[i].replace(/ /g, ""));
    const target = lines[i + 1].trim().toLowerCase();
    labels.set(first[1] + "," + first[2], target.split(" ")[0] + target.at(-1));
  }
  return { size, labels };
}

// --- The page ---
async function open(hash = "", viewport = { width: 1280, height: 900 }, scheme = "light") {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  await page.setViewport(viewport);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: scheme }]);
  await page.goto(base + hash);
  await ready(page, 1);
  return { page, context, errors };
}
async function ready(page, count) {
  await page.waitForFunction((n) => Number(document.body.dataset.ready || 0) >= n, {}, count);
}
const labelsOnPage = (page) =>
  page.$$eval("[data-cell]", (cells) => cells.filter((c) => c.querySelector(".cage-label"))
    .map((c) => [c.dataset.cell, c.querySelector(".cage-label").textContent]));
const valuesOnPage = (page) => page.$$eval("[data-cell] .value", (vs) => vs.map((v) => v.textContent).join("|"));
const valueAt = (page, c, r) => page.$eval(`[data-cell="${c},${r}"] .value`, (v) => v.textContent);
const notesAt = (page, c, r) => page.$eval(`[data-cell="${c},${r}"] .notes`, (n) => n.textContent);
async function message(page) {
  await page.waitForSelector("#message-box[open]");
  const text = await page.$eval("#message-text", (p) => p.textContent);
  await page.click("#message-ok");
  await page.waitForFunction((t) => !document.querySelector("#message-box[open]") ||
    document.querySelector("#message-text").textContent !== t, {}, text);
  return text;
}
async function noMessage(page) {
  assert.equal(await page.$("#message-box[open]"), null, "a message box is open");
}

test("a linked puzzle has every label of the case file zelkan-cli generate writes for its seed", async () => {
  for (const [size, level, seed] of [[9, "hard", 42], [6, "medium", 7], [4, "easy", 3], [8, "extreme", 123456]]) {
    const { page, context, errors } = await open(`#size=${size}&difficulty=${level}&seed=${seed}`);
    const want = labelsOfCase(generated(size, level, seed).text);
    const cells = await page.$$eval("[data-cell]", (cs) => cs.map((c) => c.dataset.cell));
    assert.equal(cells.length, want.size * want.size);
    assert.deepEqual(new Map(await labelsOnPage(page)), want.labels, `${size} ${level} ${seed}`);
    assert.equal(await page.$eval("#title", (t) => t.textContent), `${size}x${size} ${level} #${seed}`);
    assert.deepEqual(errors, []);
    await context.close();
  }
});

test("a new address opens its puzzle, and the form's puzzle gets an address of its own", async () => {
  const { page, context } = await open("#size=9&difficulty=hard&seed=42");
  await page.evaluate(() => { window.location.hash = "#size=5&difficulty=easy&seed=9"; });
  await ready(page, 2);
  assert.equal(await page.$eval("#title", (t) => t.textContent), "5x5 easy #9");
  assert.deepEqual(new Map(await labelsOnPage(page)), labelsOfCase(generated(5, "easy", 9).text).labels);
  await page.select("#new-size", "7");
  await page.select("#new-level", "hard");
  await page.type("#new-seed", "314");
  await page.click("#new");
  await ready(page, 3);
  assert.equal(new URL(page.url()).hash, "#size=7&difficulty=hard&seed=314");
  assert.deepEqual(new Map(await labelsOnPage(page)), labelsOfCase(generated(7, "hard", 314).text).labels);
  await page.$eval("#new-seed", (i) => { i.value = "12x"; });
  await page.click("#new");
  assert.equal(await message(page), "The seed must be a number from 0 to 999999999.");
  assert.equal(await page.$eval("#title", (t) => t.textContent), "7x7 hard #314");
  await context.close();
});

test("a 4 x 4 is played to the end with the keyboard alone", async () => {
  const { page, context } = await open("#size=4&difficulty=easy&seed=11");
  const solution = solved(generated(4, "easy", 11).file);
  await page.focus('[data-cell="1,1"]');
  for (let r = 0; r < 4; ++r) {
    for (let c = 0; c < 4; ++c) {
      // A wrong value first on the first cell, then Delete: the board takes it back.
      if (r === 0 && c === 0) {
        await page.keyboard.press(String(solution[0][0] % 4 + 1));
        await page.keyboard.press("Delete");
        assert.equal(await valueAt(page, 1, 1), "");
      }
      await page.keyboard.press(String(solution[r][c]));
      if (c < 3) await page.keyboard.press("ArrowRight");
    }
    if (r < 3) {
      await page.keyboard.press("ArrowDown");
      for (let c = 0; c < 3; ++c) await page.keyboard.press("ArrowLeft");
    }
  }
  assert.match(await message(page), /^Well done! You solved it in \d+:\d\d\.$/);
  assert.equal(await valuesOnPage(page), solution.flat().join("|"));
  // Taken back and made again, it is the same game: no second congratulation or count.
  await page.keyboard.down("Control");
  await page.keyboard.press("z");
  await page.keyboard.press("y");
  await page.keyboard.up("Control");
  assert.equal(await valuesOnPage(page), solution.flat().join("|"));
  await noMessage(page);
  // Solved puzzles count in the statistics of their size and difficulty.
  await page.click("#stats");
  const rows = await page.$$eval("#stats-table tbody tr", (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
  assert.equal(rows.length, 1);
  assert.deepEqual(rows[0].slice(0, 3), ["4×4", "easy", "1"]);
  await context.close();
});

test("a 4 x 4 is played with clicks, the pad, notes and undo", async () => {
  const { page, context } = await open("#size=4&difficulty=medium&seed=5");
  const solution = solved(generated(4, "medium", 5).file);
  // Notes: two digits noted, the second undone.
  await page.click('[data-cell="2,3"]');
  await page.click("#notes-mode");
  await page.click('#pad [data-digit="1"]');
  await page.click('#pad [data-digit="3"]');
  assert.equal(await notesAt(page, 2, 3), "13");
  await page.click("#undo");
  assert.equal(await notesAt(page, 2, 3), "1");
  await page.click("#redo");
  assert.equal(await notesAt(page, 2, 3), "13");
  await page.click("#notes-mode");
  // A value hides the cell's notes and, undone, gives them back.
  await page.click('#pad [data-digit="2"]');
  assert.equal(await valueAt(page, 2, 3), "2");
  assert.equal(await notesAt(page, 2, 3), "");
  await page.click("#undo");
  assert.equal(await valueAt(page, 2, 3), "");
  assert.equal(await notesAt(page, 2, 3), "13");
  for (let r = 0; r < 4; ++r)
    for (let c = 0; c < 4; ++c) {
      await page.click(`[data-cell="${c + 1},${r + 1}"]`);
      await page.click(`#pad [data-digit="${solution[r][c]}"]`);
    }
  assert.match(await message(page), /^Well done!/);
  assert.equal(await valuesOnPage(page), solution.flat().join("|"));
  await context.close();
});

test("a hint gives the solution's value and an explained step is marked, said and applied", async () => {
  const { page, context } = await open("#size=6&difficulty=medium&seed=21");
  const solution = solved(generated(6, "medium", 21).file);
  await page.click('[data-cell="4,5"]');
  await page.click("#hint");
  assert.equal(await valueAt(page, 4, 5), String(solution[4][3]));
  // A wrong value, and the hint puts it right.
  await page.click('[data-cell="1,1"]');
  await page.keyboard.press(String(solution[0][0] % 6 + 1));
  await page.click("#hint");
  assert.equal(await valueAt(page, 1, 1), String(solution[0][0]));

  const before = await page.$$eval("[data-cell]", (cs) => cs.map((c) => c.textContent).join("|"));
  await page.click("#explain");
  const said = await page.$eval("#explain-strip", (s) => s.textContent);
  assert.ok(said.length > 10, said);
  assert.ok((await page.$$(".cell.mark-target")).length > 0, "the decided cells are marked");
  assert.equal(await page.$eval("#explain", (b) => b.textContent), "Apply step");
  await page.click("#explain");
  const afterStep = await page.$$eval("[data-cell]", (cs) => cs.map((c) => c.textContent).join("|"));
  assert.notEqual(afterStep, before);
  assert.equal(await page.$eval("#explain-strip", (s) => s.textContent), "");
  assert.equal((await page.$$(".cell.mark-target")).length, 0);
  await page.click("#undo");
  assert.equal(await page.$$eval("[data-cell]", (cs) => cs.map((c) => c.textContent).join("|")), before);
  await context.close();
});

test("check names the problems, and reveal shows the solution as one undoable move", async () => {
  const { page, context } = await open("#size=4&difficulty=easy&seed=2");
  const solution = solved(generated(4, "easy", 2).file);
  await page.click('[data-cell="1,1"]');
  await page.keyboard.press(String(solution[0][0]));
  await page.click('[data-cell="2,1"]');
  await page.keyboard.press(String(solution[0][0]));
  await page.click("#check");
  assert.equal(await message(page), `Row 1 holds ${solution[0][0]} more than once.`);
  assert.equal((await page.$$(".cell.conflict")).length, 2);
  await page.click("#mark-errors");
  assert.deepEqual(await page.$$eval(".cell.wrong", (cs) => cs.map((c) => c.dataset.cell)), ["2,1"]);
  await page.click("#reveal");
  assert.equal(await valuesOnPage(page), solution.flat().join("|"));
  await noMessage(page);  // a revealed board is not congratulated
  await page.click("#undo");
  assert.equal(await valueAt(page, 2, 1), String(solution[0][0]));
  assert.equal(await valueAt(page, 4, 4), "");
  await context.close();
});

test("progress is offered again after a reload, and damaged storage reads as none", async () => {
  const { page, context } = await open("#size=5&difficulty=easy&seed=8");
  await page.click('[data-cell="3,2"]');
  await page.keyboard.press("4");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.down("Control");
  await page.keyboard.press("2");
  await page.keyboard.up("Control");
  assert.equal(await notesAt(page, 3, 3), "2");

  await page.reload();
  await ready(page, 1);
  await page.waitForSelector("#resume-box[open]");
  await page.click("#resume-yes");
  assert.equal(await valueAt(page, 3, 2), "4");
  assert.equal(await notesAt(page, 3, 3), "2");
  await page.click("#undo");  // the history came back too
  assert.equal(await notesAt(page, 3, 3), "");
  await page.click("#redo");

  await page.reload();
  await ready(page, 1);
  await page.waitForSelector("#resume-box[open]");
  await page.click("#resume-no");
  // The box's close event, which starts the game over, comes in a task of its own.
  await page.waitForFunction(() => !document.querySelector("#resume-box[open]") &&
    document.querySelector('[data-cell="3,2"] .value').textContent === "");
  assert.equal(await valueAt(page, 3, 2), "");

  await page.keyboard.press("5");
  const damages = ["", "garbage", "zelkan-web-progress 1\npuzzle 0\n", "\u0000\uffff<script>", "x".repeat(2 * 1024 * 1024)];
  const address = page.url();
  for (const damage of damages) {
    // Written while no page of ours is open, which would save over it as it goes.
    await page.goto(base + "no-such-file");
    await page.evaluate((d) => {
      for (const k of Object.keys(localStorage)) if (k.startsWith("zelkan.progress.")) localStorage.setItem(k, d);
      localStorage.setItem("zelkan.stats", d);
    }, damage);
    await page.goto(address);
    await ready(page, 1);
    assert.equal(await page.$("#resume-box[open]"), null, JSON.stringify(damage.slice(0, 40)));
    assert.equal((await valuesOnPage(page)).replace(/\|/g, ""), "");
    await page.click("#stats");
    assert.equal(await page.$eval("#stats-none", (p) => p.hidden), false);
    await page.click("#stats-box button");
  }
  await context.close();
});

test("a refused case file gives the reader's messages in order and keeps the game", async () => {
  const { page, context } = await open("#size=6&difficulty=easy&seed=4");
  const labels = await labelsOnPage(page);
  await page.click('[data-cell="1,1"]');
  await page.keyboard.press("3");
  const cases = [
    ["3\n(1,1)\n1 =\n", ["First data line must be the puzzle size 4 to 9, found 3"]],
    ["4\n(1,1),(0,2)\n3 +\n(1,2)\n9+\n", ["Error in line(1,1),(0,2)", "Error 2 in line 9+", "Error, cages do not define all cells"]],
  ];
  for (const [text, want] of cases) {
    await page.click("#open");
    await page.$eval("#open-text", (t, v) => { t.value = v; }, text);
    await page.click("#open-read");
    const got = [];
    for (let i = 0; i < want.length; ++i) got.push(await message(page));
    assert.deepEqual(got, want);
    await noMessage(page);
    await page.click("#open-box button[value=cancel]");
  }
  const files = {
    "binary.txt": Buffer.from([0x7f, 0x45, 0x4c, 0x46, 0, 1, 2, 0xff]),
    "big.txt": Buffer.alloc(1024 * 1024 + 1, 0x20),
  };
  for (const [name, bytes] of Object.entries(files)) {
    const file = path.join(Scratch, name);
    fs.writeFileSync(file, bytes);
    await page.click("#open");
    const input = await page.$("#open-file");
    await input.uploadFile(file);
    const text = await message(page);
    if (name === "big.txt") assert.equal(text, "The file is larger than 1 MB and was not read: big.txt");
    else assert.ok(text.startsWith("First data line must be the puzzle size 4 to 9, found \u007fELF"), JSON.stringify(text));
    await page.click("#open-box button[value=cancel]");
  }
  assert.deepEqual(await labelsOnPage(page), labels);
  assert.equal(await valueAt(page, 1, 1), "3");
  await context.close();
});

test("markup in a case file or its name shows as text", async () => {
  const { page, context } = await open("#size=4&difficulty=easy&seed=1");
  const name = "<img src=x onerror=window.hit=1>.txt";
  const file = path.join(Scratch, name);
  fs.writeFileSync(file, fs.readFileSync(path.join(Source, "cases/vazo1.txt"), "latin1")
    .replace("{ Example", "{ <script>window.hit=1</script> Example"));
  await page.click("#open");
  await (await page.$("#open-file")).uploadFile(file);
  await page.waitForFunction((n) => document.querySelector("#title").textContent === n, {}, name);
  assert.equal(await page.$$eval("img", (i) => i.length), 0);
  assert.equal(await page.evaluate(() => window.hit), undefined);
  assert.deepEqual(await labelsOnPage(page), [["1,1", "2/"], ["3,1", "9+"], ["1,2", "12x"], ["2,2", "6+"], ["3,3", "6x"], ["1,4", "1-"], ["3,4", "4="]]);
  await context.close();
});

test("a malformed address says so and opens a new puzzle of the default size", async () => {
  for (const hash of ["#size=12", "#size=6&difficulty=hardest", "#seed=-1", "#size=6&size=7", "#<b>x</b>"]) {
    const { page, context } = await open(hash);
    const text = await message(page);
    assert.ok(text.startsWith("The address does not name a puzzle: "), text);
    assert.equal((await page.$$("[data-cell]")).length, 36, hash);
    await context.close();
  }
});

test("every cell is focusable and named for a screen reader", async () => {
  const { page, context } = await open("#size=4&difficulty=easy&seed=3");
  await page.click('[data-cell="2,1"]');
  await page.keyboard.press("1");
  const cells = await page.$$eval("[data-cell]", (cs) => cs.map((c) => [c.dataset.cell, c.getAttribute("aria-label"), c.tabIndex]));
  const labels = new Map(await labelsOnPage(page));
  for (const [spot, label] of cells) {
    const [c, r] = spot.split(",");
    assert.match(label, new RegExp(`^Row ${r}, column ${c}, cage \\d+[-+x/=], (empty|value \\d)`));
    if (labels.has(spot)) assert.ok(label.includes(`cage ${labels.get(spot)},`), label);
  }
  assert.match(cells.find(([s]) => s === "2,1")[1], /value 1$/);
  assert.equal(cells.filter(([, , t]) => t === 0).length, 1, "one cell in the tab order");
  const outline = await page.$eval('[data-cell="2,1"]', (c) => getComputedStyle(c).boxShadow);
  assert.notEqual(outline, "none", "focus is visible");
  await context.close();
});

function overlaps(a, b) {
  return a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
}
for (const [width, height] of [[360, 740], [1920, 1080]]) {
  for (const scheme of ["light", "dark"]) {
    test(`at ${width} x ${height} (${scheme}) nothing overlaps and the board fits`, async () => {
      const { page, context } = await open("#size=9&difficulty=hard&seed=42", { width, height }, scheme);
      // A game under way: a value, notes, and an explained step in the strip.
      await page.click('[data-cell="9,1"]');
      await page.keyboard.press("3");
      await page.click('[data-cell="2,2"]');
      for (const d of ["1", "4", "7"]) {
        await page.keyboard.down("Alt");
        await page.keyboard.press(d);
        await page.keyboard.up("Alt");
      }
      assert.equal(await notesAt(page, 2, 2), "147");
      await page.click("#explain");
      assert.notEqual(await page.$eval("#explain-strip", (s) => s.textContent), "");
      const parts = ["header", "#board-area", "#explain-strip", "#pad", "#tools", "#new-form", "#open"];
      const boxes = await page.$$eval(parts.join(","), (els) => els.map((e) => {
        const r = e.getBoundingClientRect();
        return { id: e.id || e.tagName, left: r.left, right: r.right, top: r.top, bottom: r.bottom };
      }));
      for (let i = 0; i < boxes.length; ++i) {
        assert.ok(boxes[i].left >= 0 && boxes[i].right <= width, `${boxes[i].id} inside the width`);
        for (let j = i + 1; j < boxes.length; ++j) {
          if (boxes[j].id === "open" && boxes[i].id === "tools") continue;
          assert.ok(!overlaps(boxes[i], boxes[j]), `${boxes[i].id} and ${boxes[j].id} overlap`);
        }
      }
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= window.innerWidth), "no sideways scrolling");
      const board = boxes.find((b) => b.id === "board-area");
      assert.ok(board.bottom <= height, "the whole board is on the first screen");
      // Each label inside its cell, the labels and values scaled with the board.
      const fits = await page.$$eval(".cage-label", (ls) => ls.every((l) => {
        const a = l.getBoundingClientRect(), b = l.parentElement.getBoundingClientRect();
        return a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
      }));
      assert.ok(fits, "every label inside its cell");
      const colours = await page.evaluate(() => ({
        page: getComputedStyle(document.body).backgroundColor,
        cell: getComputedStyle(document.querySelector(".cell:not(.selected):not(.peer)")).backgroundColor,
        label: getComputedStyle(document.querySelector(".cage-label")).color,
        edge: getComputedStyle(document.querySelector("#board")).borderTopColor,
      }));
      const light = (c) => { const [r, g, b] = c.match(/\d+/g).map(Number); return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255; };
      if (scheme === "dark") {
        assert.ok(light(colours.page) < 0.25 && light(colours.cell) < 0.25 && light(colours.label) > 0.6, JSON.stringify(colours));
      } else {
        assert.ok(light(colours.page) > 0.8 && light(colours.label) < 0.3, JSON.stringify(colours));
      }
      const [r, g, b] = colours.edge.match(/\d+/g).map(Number);
      assert.ok(r > 180 && g < 110 && b < 110, `red cage borders: ${colours.edge}`);
      await page.screenshot({ path: path.join(Shots, `page-${width}x${height}-${scheme}.png`) });
      await context.close();
    });
  }
}

test("printing shows the board alone", async () => {
  const { page, context } = await open("#size=6&difficulty=easy&seed=9");
  await page.emulateMediaType("print");
  const shown = await page.evaluate(() => ["header", "#side", "#board"].map((s) => getComputedStyle(document.querySelector(s)).display));
  assert.deepEqual(shown.slice(0, 2), ["none", "none"]);
  assert.notEqual(shown[2], "none");
  await context.close();
});
