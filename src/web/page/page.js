// The page's face: it draws the board the game module describes and passes on what the
// player does. Every rule of play lives in the C++ game behind `Module.ccall`; this file
// keeps only what a page must: elements, keys, storage and the clock.
//
// Nothing from a case file or a stored entry is ever read as markup: every text goes in
// through textContent.
"use strict";

// The marks let a measuring script tell the module's start from the first board.
var Module = { onRuntimeInitialized: function () { performance.mark("zelkan-runtime"); Zelkan.start(); } };

var Zelkan = (function () {
  const Levels = ["easy", "medium", "hard", "extreme"];
  const DefaultSize = 6, DefaultLevel = "medium", MaxSeed = 999999999;
  const MaxCaseBytes = 1024 * 1024;
  // Far more than a game's progress with its whole history; anything longer is not ours.
  const MaxProgressChars = 4 * 1024 * 1024;
  const ProgressPrefix = "zelkan.progress.", StatsKey = "zelkan.stats";

  let state = null;          // the game as the module last described it
  let origin = null;         // {size, level} of a made puzzle, or null for a case file
  let selected = { col: 0, row: 0 };
  let notesMode = false;
  let markErrors = false;
  let step = null;           // the explained step on the board, if any
  let conflicts = [];        // cells the last check named
  let elapsedMs = 0, runningSince = null, paused = false;
  let finished = false;      // solved (or revealed) on this board: the clock stands
  let revealed = false;
  let counted = false;       // this game is in the statistics already
  const messages = [];
  const $ = (id) => document.getElementById(id);

  function call(name, types, args) {
    return JSON.parse(Module.ccall(name, "string", types || [], args || []));
  }

  // --- Messages, one box at a time as the window shows them ---
  function say(texts) {
    for (const t of texts) messages.push(String(t));
    showNextMessage();
  }
  function showNextMessage() {
    const box = $("message-box");
    if (box.open || messages.length === 0) return;
    $("message-text").textContent = messages.shift();
    box.showModal();
  }

  // --- The clock ---
  function now() { return performance.now(); }
  function elapsed() { return elapsedMs + (runningSince === null ? 0 : now() - runningSince); }
  function clockRuns() { return !paused && !finished && document.visibilityState !== "hidden"; }
  function updateClock() {
    const want = clockRuns();
    if (want && runningSince === null) runningSince = now();
    if (!want && runningSince !== null) { elapsedMs += now() - runningSince; runningSince = null; }
    $("clock").textContent = formatTime(elapsed());
  }
  function formatTime(ms) {
    const s = Math.floor(ms / 1000), h = Math.floor(s / 3600), m = Math.floor(s / 60) % 60, r = s % 60;
    return (h ? h + ":" + String(m).padStart(2, "0") : String(m)) + ":" + String(r).padStart(2, "0");
  }
  function setPaused(on) {
    paused = on;
    $("pause").setAttribute("aria-pressed", on ? "true" : "false");
    $("pause").textContent = on ? "Resume" : "Pause";
    $("paused-cover").hidden = !on;
    updateClock();
    save();
  }

  // --- Storage: anything unreadable is no progress ---
  function storageGet(key) { try { return window.localStorage.getItem(key); } catch (e) { return null; } }
  function storageSet(key, value) { try { window.localStorage.setItem(key, value); } catch (e) { /* full or off */ } }
  function storageRemove(key) { try { window.localStorage.removeItem(key); } catch (e) { /* off */ } }
  function save() {
    if (!state || !state.key) return;
    if (finished) { storageRemove(ProgressPrefix + state.key); return; }
    const text = Module.ccall("zk_save", "string", ["number"], [elapsed()]);
    if (text) storageSet(ProgressPrefix + state.key, text);
  }
  function readStats() {
    let stats = null;
    try { stats = JSON.parse(storageGet(StatsKey) || "{}"); } catch (e) { stats = null; }
    if (!stats || typeof stats !== "object" || Array.isArray(stats)) return {};
    const clean = {};
    for (const [k, v] of Object.entries(stats)) {
      if (!/^[4-9]-(easy|medium|hard|extreme|case)$/.test(k) || !v || typeof v !== "object") continue;
      const solved = v.solved, total = v.totalMs, best = v.bestMs;
      if (Number.isInteger(solved) && solved > 0 && Number.isFinite(total) && total >= 0 && Number.isFinite(best) && best >= 0)
        clean[k] = { solved: solved, totalMs: total, bestMs: best };
    }
    return clean;
  }
  function recordSolved() {
    const stats = readStats();
    const key = state.size + "-" + (origin ? origin.level : "case");
    const ms = Math.round(elapsed());
    const e = stats[key] || { solved: 0, totalMs: 0, bestMs: ms };
    stats[key] = { solved: e.solved + 1, totalMs: e.totalMs + ms, bestMs: Math.min(e.bestMs, ms) };
    storageSet(StatsKey, JSON.stringify(stats));
  }
  function showStats() {
    const stats = readStats(), body = $("stats-table").tBodies[0];
    body.replaceChildren();
    const keys = Object.keys(stats).sort((a, b) => {
      const [sa, la] = a.split("-"), [sb, lb] = b.split("-");
      return sa - sb || (Levels.indexOf(la) + 5) % 5 - (Levels.indexOf(lb) + 5) % 5;
    });
    for (const k of keys) {
      const [size, level] = k.split("-"), e = stats[k], tr = document.createElement("tr");
      for (const text of [size + "×" + size, level, String(e.solved), formatTime(e.bestMs), formatTime(e.totalMs / e.solved)]) {
        const td = document.createElement("td");
        td.textContent = text;
        tr.appendChild(td);
      }
      body.appendChild(tr);
    }
    $("stats-none").hidden = keys.length > 0;
    $("stats-table").hidden = keys.length === 0;
    $("stats-box").showModal();
  }

  // --- The board ---
  function buildBoard() {
    const n = state.size, board = $("board");
    board.replaceChildren();
    board.style.gridTemplateColumns = "repeat(" + n + ", var(--cell-size))";
    const firstCells = new Map();
    state.cages.forEach((cage, k) => { if (cage.cells.length) firstCells.set(cage.cells[0].join(","), k); });
    for (let r = 0; r < n; ++r) {
      for (let c = 0; c < n; ++c) {
        const cell = document.createElement("div");
        cell.className = "cell";
        cell.setAttribute("role", "gridcell");
        cell.tabIndex = -1;
        cell.dataset.cell = (c + 1) + "," + (r + 1);
        const own = state.cageOf[r * n + c];
        const other = (cc, rr) => cc < 0 || rr < 0 || cc >= n || rr >= n || state.cageOf[rr * n + cc] !== own;
        if (r > 0 && other(c, r - 1)) cell.classList.add("edge-t");
        if (c > 0 && other(c - 1, r)) cell.classList.add("edge-l");
        if (c < n - 1 && other(c + 1, r)) cell.classList.add("edge-r");
        if (r < n - 1 && other(c, r + 1)) cell.classList.add("edge-b");
        if (c === n - 1) cell.classList.add("last-col");
        if (r === n - 1) cell.classList.add("last-row");
        const k = firstCells.get(c + "," + r);
        if (k !== undefined && own === k) {
          const label = document.createElement("span");
          label.className = "cage-label";
          label.textContent = state.cages[k].label;
          cell.appendChild(label);
        }
        const value = document.createElement("span");
        value.className = "value";
        cell.appendChild(value);
        const notes = document.createElement("div");
        notes.className = "notes";
        for (let d = 1; d <= 9; ++d) notes.appendChild(document.createElement("span"));
        cell.appendChild(notes);
        board.appendChild(cell);
      }
    }
    const pad = $("pad");
    pad.replaceChildren();
    for (let d = 1; d <= n; ++d) {
      const b = document.createElement("button");
      b.type = "button";
      b.textContent = String(d);
      b.dataset.digit = String(d);
      b.setAttribute("aria-label", "Enter " + d);
      pad.appendChild(b);
    }
    const erase = document.createElement("button");
    erase.type = "button";
    erase.textContent = "Erase";
    erase.dataset.digit = "0";
    pad.appendChild(erase);
    selected = { col: 0, row: 0 };
    fitBoard();
  }

  function cellAt(col, row) { return $("board").children[row * state.size + col]; }

  function fitBoard() {
    if (!state) return;
    const n = state.size;
    const portrait = window.innerWidth <= window.innerHeight;
    const barH = document.querySelector(".bar").offsetHeight;
    let room;
    if (portrait) {
      // The board takes the width; the pad and the tools go below it.
      room = Math.min(window.innerWidth - 24, window.innerHeight - barH - 260);
    } else {
      room = Math.min(window.innerHeight - barH - 24, window.innerWidth - 24 - 300);
    }
    const size = Math.max(28, Math.floor((room - 6) / n));
    document.documentElement.style.setProperty("--cell-size", size + "px");
  }

  function spotsHave(list, c, r) { return list.some((s) => s[0] === c && s[1] === r); }

  function render() {
    const n = state.size, board = $("board");
    const cells = board.children;
    for (let r = 0; r < n; ++r) {
      for (let c = 0; c < n; ++c) {
        const cell = cells[r * n + c];
        const v = state.values[r * n + c];
        const notes = state.notes[r * n + c];
        cell.querySelector(".value").textContent = v === "." ? "" : v;
        const spans = cell.querySelector(".notes").children;
        for (let d = 1; d <= 9; ++d) spans[d - 1].textContent = v === "." && (notes >> (d - 1)) & 1 ? String(d) : "";
        const isSel = c === selected.col && r === selected.row;
        cell.classList.toggle("selected", isSel);
        cell.classList.toggle("peer", !isSel && (c === selected.col || r === selected.row));
        cell.classList.toggle("wrong", markErrors && spotsHave(state.wrong, c, r));
        cell.classList.toggle("conflict", spotsHave(conflicts, c, r));
        for (const [part, cls] of [["cage", "mark-cage"], ["line", "mark-line"], ["reason", "mark-reason"], ["target", "mark-target"]])
          cell.classList.toggle(cls, !!step && spotsHave(step[part], c, r));
        cell.tabIndex = isSel ? 0 : -1;
        cell.setAttribute("aria-selected", isSel ? "true" : "false");
        const cage = state.cages[state.cageOf[r * n + c]];
        let label = "Row " + (r + 1) + ", column " + (c + 1) + ", cage " + (cage ? cage.label : "none") + ", ";
        if (v !== ".") label += "value " + v;
        else {
          const listed = [];
          for (let d = 1; d <= n; ++d) if ((notes >> (d - 1)) & 1) listed.push(d);
          label += listed.length ? "empty, notes " + listed.join(" ") : "empty";
        }
        cell.setAttribute("aria-label", label);
      }
    }
    $("undo").disabled = !state.canUndo;
    $("redo").disabled = !state.canRedo;
    $("explain").textContent = step && step.applies ? "Apply step" : "Explain";
    $("title").textContent = state.title;
    document.title = "Zelkan – " + state.title;
  }

  // After every change of the board: marks of an older board go, progress is kept, a
  // solved board is congratulated once.
  function changed(reply) {
    state = reply.state || reply;
    step = null;
    conflicts = [];
    $("explain-strip").textContent = "";
    render();
    if (state.full && !finished) {
      const check = call("zk_check");
      if (check.solved) {
        finished = true;
        updateClock();
        if (!revealed && !counted) {
          counted = true;
          recordSolved();
          say(["Well done! You solved it in " + formatTime(elapsed()) + "."]);
        }
      }
    }
    save();
  }

  function select(col, row, focus) {
    const n = state.size;
    selected = { col: Math.max(0, Math.min(n - 1, col)), row: Math.max(0, Math.min(n - 1, row)) };
    render();
    if (focus !== false) cellAt(selected.col, selected.row).focus();
  }

  function enter(digit, asNote) {
    if (paused || !state) return;
    if (digit > state.size) return;
    const { col, row } = selected;
    if (asNote && digit > 0) changed(call("zk_note", ["number", "number", "number"], [col, row, digit]));
    else changed(call("zk_set", ["number", "number", "number"], [col, row, digit]));
  }

  // --- Starting a game ---
  function startGame(reply, made) {
    origin = made;
    state = reply.state;
    step = null; conflicts = []; finished = false; revealed = false; counted = false;
    elapsedMs = 0; runningSince = null;
    $("explain-strip").textContent = "";
    buildBoard();
    render();
    if (markErrors) setMarkErrors(true);
    const saved = storageGet(ProgressPrefix + state.key);
    if (saved !== null) {
      const back = saved.length > MaxProgressChars ? { done: false } : withBytes(new TextEncoder().encode(saved),
        (ptr, length) => JSON.parse(Module.ccall("zk_resume", "string", ["number", "number"], [ptr, length])));
      if (back.done) {
        state = back.state;
        elapsedMs = back.elapsed;
        render();
        offerResume();
      } else {
        storageRemove(ProgressPrefix + state.key);
      }
    }
    updateClock();
    if (!window.zelkanFirstBoard) window.zelkanFirstBoard = performance.now();
    document.body.dataset.ready = String(Number(document.body.dataset.ready || 0) + 1);
  }

  function offerResume() {
    const filled = state.values.split("").filter((v) => v !== ".").length;
    $("resume-text").textContent = filled + " of " + state.size * state.size + " cells filled, " + formatTime(elapsedMs) + " played.";
    const box = $("resume-box");
    box.returnValue = "";
    box.showModal();
  }

  function restart() {
    storageRemove(ProgressPrefix + state.key);
    changed(call("zk_restart"));
    elapsedMs = 0; runningSince = null; finished = false; revealed = false; counted = false;
    updateClock();
  }

  function randomSeed() {
    const a = new Uint32Array(1);
    window.crypto.getRandomValues(a);
    return a[0] % (MaxSeed + 1);
  }

  function newPuzzle(size, level, seed, fromFragment) {
    if (seed === null) seed = randomSeed();
    const reply = call("zk_new", ["number", "number", "number"], [size, Levels.indexOf(level) + 1, seed]);
    if (!reply.done) { say([reply.why]); return false; }
    startGame(reply, { size: size, level: level, seed: seed });
    // The address names the very puzzle on the board, so it can be shared as it is
    // (replaceState fires no hashchange).
    const fragment = "#size=" + size + "&difficulty=" + level + "&seed=" + seed;
    if (window.location.hash !== fragment) window.history.replaceState(null, "", fragment);
    $("new-size").value = String(size);
    $("new-level").value = level;
    return true;
  }

  // "#size=9&difficulty=hard&seed=42": each part may be left out; anything else is malformed.
  function parseFragment(hash) {
    const text = hash.replace(/^#/, "");
    const out = { size: DefaultSize, level: DefaultLevel, seed: null };
    if (text === "") return out;
    const seen = new Set();
    for (const part of text.split("&")) {
      const m = /^([a-z]+)=([a-z0-9]+)$/.exec(part);
      if (!m || seen.has(m[1])) return null;
      seen.add(m[1]);
      if (m[1] === "size" && /^[4-9]$/.test(m[2])) out.size = Number(m[2]);
      else if (m[1] === "difficulty" && Levels.includes(m[2])) out.level = m[2];
      else if (m[1] === "seed" && /^[0-9]{1,9}$/.test(m[2])) out.seed = Number(m[2]);
      else return null;
    }
    return out;
  }

  function openFragment() {
    const wanted = parseFragment(window.location.hash);
    if (wanted === null) {
      say(["The address does not name a puzzle: " + window.location.hash + "\nA new " + DefaultSize + "×" + DefaultSize + " puzzle is opened instead."]);
      newPuzzle(DefaultSize, DefaultLevel, null, true);
      return;
    }
    newPuzzle(wanted.size, wanted.level, wanted.seed, true);
  }

  // Bytes go to the module through its heap: a string argument would be copied onto its
  // stack, which a large file or a large stored entry would overrun.
  function withBytes(bytes, use) {
    const ptr = Module._malloc(Math.max(1, bytes.length));
    Module.HEAPU8.set(bytes, ptr);
    try {
      return use(ptr, bytes.length);
    } finally {
      Module._free(ptr);
    }
  }

  // --- Case files ---
  function loadBytes(bytes, name) {
    if (bytes.length > MaxCaseBytes) {
      say(["The file is larger than 1 MB and was not read: " + name]);
      return;
    }
    const reply = withBytes(bytes, (ptr, length) =>
      JSON.parse(Module.ccall("zk_load", "string", ["number", "number", "string"], [ptr, length, name])));
    if (reply.messages.length) { say(reply.messages); return; }
    $("open-box").close();
    startGame(reply, null);
    window.history.replaceState(null, "", window.location.pathname + window.location.search);
  }
  function loadFile(file) {
    if (!file) return;
    if (file.size > MaxCaseBytes) { say(["The file is larger than 1 MB and was not read: " + file.name]); return; }
    file.arrayBuffer().then((buf) => loadBytes(new Uint8Array(buf), file.name),
      () => say(["The file could not be read: " + file.name]));
  }

  // --- Aids ---
  function setMarkErrors(on) {
    markErrors = on;
    $("mark-errors").checked = on;
    const reply = call("zk_mark_errors", ["number"], [on ? 1 : 0]);
    state = reply.state;
    render();
    if (on && !reply.done) say([reply.why]);
  }
  function hint() {
    const reply = call("zk_hint", ["number", "number"], [selected.col, selected.row]);
    if (!reply.done) { say([reply.why]); return; }
    selected = { col: reply.cell[0][0], row: reply.cell[0][1] };
    changed(reply);
    cellAt(selected.col, selected.row).focus();
  }
  function explain() {
    if (step && step.applies) {
      const reply = call("zk_apply");
      changed(reply);
      return;
    }
    step = call("zk_explain");
    $("explain-strip").textContent = step.text;
    if (step.target.length) selected = { col: step.target[0][0], row: step.target[0][1] };
    render();
  }
  function check() {
    const result = call("zk_check");
    conflicts = result.cells;
    render();
    if (!result.solved || finished) say(result.messages);
    else changed(call("zk_state"));
  }
  function reveal() {
    const reply = call("zk_reveal");
    if (!reply.done) { say([reply.why]); return; }
    revealed = true;
    changed(reply);
  }
  function undoRedo(which) {
    const reply = call(which);
    if (reply.done) { finished = false; updateClock(); }
    changed(reply);
  }

  // --- Input ---
  function onKey(e) {
    if (!state || document.querySelector("dialog[open]")) return;
    const inField = e.target.closest && e.target.closest("input, select, textarea");
    if (inField) return;
    const ctrl = e.ctrlKey || e.metaKey;
    const digitCode = /^(Digit|Numpad)([0-9])$/.exec(e.code || "");
    if (ctrl && !e.altKey && (e.key === "z" || e.key === "Z")) { e.preventDefault(); undoRedo(e.shiftKey ? "zk_redo" : "zk_undo"); return; }
    if (ctrl && !e.altKey && (e.key === "y" || e.key === "Y")) { e.preventDefault(); undoRedo("zk_redo"); return; }
    if (ctrl && !e.altKey && (e.key === "h" || e.key === "H")) { e.preventDefault(); hint(); return; }
    if (ctrl && !e.altKey && (e.key === "e" || e.key === "E")) { e.preventDefault(); explain(); return; }
    if (!e.target.closest || !e.target.closest("#board")) return;
    if ((ctrl || e.altKey) && digitCode) { e.preventDefault(); enter(Number(digitCode[2]), true); return; }
    if (ctrl || e.altKey) return;
    const moves = { ArrowUp: [0, -1], ArrowDown: [0, 1], ArrowLeft: [-1, 0], ArrowRight: [1, 0] };
    if (moves[e.key]) {
      e.preventDefault();
      select(selected.col + moves[e.key][0], selected.row + moves[e.key][1]);
      return;
    }
    if (/^[1-9]$/.test(e.key)) { e.preventDefault(); enter(Number(e.key), notesMode); return; }
    if (e.key === "Delete" || e.key === "Backspace" || e.key === "0" || e.key === " ") { e.preventDefault(); enter(0, false); return; }
  }

  function wire() {
    document.addEventListener("keydown", onKey);
    $("board").addEventListener("click", (e) => {
      const cell = e.target.closest(".cell");
      if (!cell || paused) return;
      const [c, r] = cell.dataset.cell.split(",").map(Number);
      select(c - 1, r - 1);
    });
    $("pad").addEventListener("click", (e) => {
      const b = e.target.closest("button");
      if (!b) return;
      enter(Number(b.dataset.digit), notesMode);
      cellAt(selected.col, selected.row).focus({ preventScroll: true });
    });
    $("notes-mode").addEventListener("click", () => {
      notesMode = !notesMode;
      $("notes-mode").setAttribute("aria-pressed", notesMode ? "true" : "false");
    });
    $("undo").addEventListener("click", () => undoRedo("zk_undo"));
    $("redo").addEventListener("click", () => undoRedo("zk_redo"));
    $("hint").addEventListener("click", hint);
    $("explain").addEventListener("click", explain);
    $("check").addEventListener("click", check);
    $("reveal").addEventListener("click", reveal);
    $("mark-errors").addEventListener("change", (e) => setMarkErrors(e.target.checked));
    $("pause").addEventListener("click", () => setPaused(!paused));
    $("stats").addEventListener("click", showStats);
    $("print").addEventListener("click", () => window.print());
    $("new-form").addEventListener("submit", (e) => {
      e.preventDefault();
      const seedText = $("new-seed").value.trim();
      if (seedText !== "" && !/^[0-9]{1,9}$/.test(seedText)) { say(["The seed must be a number from 0 to " + MaxSeed + "."]); return; }
      newPuzzle(Number($("new-size").value), $("new-level").value, seedText === "" ? null : Number(seedText), false);
    });
    $("open").addEventListener("click", () => $("open-box").showModal());
    $("open-file").addEventListener("change", (e) => { loadFile(e.target.files[0]); e.target.value = ""; });
    $("open-read").addEventListener("click", () => {
      loadBytes(new TextEncoder().encode($("open-text").value), "pasted text");
    });
    const zone = $("drop-zone");
    for (const target of [document.body, zone]) {
      target.addEventListener("dragover", (e) => { e.preventDefault(); zone.classList.add("over"); });
      target.addEventListener("dragleave", () => zone.classList.remove("over"));
      target.addEventListener("drop", (e) => {
        e.preventDefault();
        e.stopPropagation();
        zone.classList.remove("over");
        if (e.dataTransfer && e.dataTransfer.files.length) loadFile(e.dataTransfer.files[0]);
      });
    }
    $("message-box").addEventListener("close", () => { showNextMessage(); });
    $("resume-box").addEventListener("close", () => { if ($("resume-box").returnValue === "restart") restart(); });
    window.addEventListener("hashchange", openFragment);
    window.addEventListener("resize", fitBoard);
    document.addEventListener("visibilitychange", () => { updateClock(); save(); });
    window.addEventListener("pagehide", save);
    setInterval(() => { updateClock(); }, 500);
    setInterval(() => { if (clockRuns()) save(); }, 5000);
  }

  function start() {
    wire();
    openFragment();
  }

  return { start: start, parseFragment: parseFragment, selectCell: (c, r) => select(c, r) };
})();
