// A display file as a caller's terminal shows it, screen by screen, read from the
// xterm.js engine (@xterm/headless): the terminal inside VS Code and many web
// terminals, and one that follows ECMA-48 and xterm as callers' terminals do.
//
// The file is fed as a board feeds it: 04h and 05h (the board's More prompt) are
// taken out, and at each 01h the board stops and waits for Return, which is
// where a screen is read; the text bytes reach the terminal as the glyphs a
// CP437 terminal shows. One terminal takes the whole file, as one caller's does.
//
//   node screens.mjs pages FILE         every screen, as text (below)
//   node screens.mjs count FILE         how many screens end in 01h
//   node screens.mjs dump FILE N OUT    screen N (from 1) as a DOS screen dump
//                                       (character and attribute pairs) for ansilove
//   node screens.mjs styles FILE        for each screen, how many cells are shown
//                                       reversed, underlined and blinking
//   node screens.mjs door FILE          what a door sent, UTF-8 (no code page, no
//                                       01h): a screen just before each screen is
//                                       cleared (ESC[H ESC[2J) and at the end,
//                                       printed as "pages" prints them
//
// "pages" prints, for each 01h and then for the end of the file, one block:
//   page K CURSOR_COLUMN CURSOR_ROW SCROLLED WRAPPED       (1-based cursor)
// and 25 rows of three lines each: the 80 characters (UTF-8), the 80 foreground
// colours and the 80 background colours as PC colour numbers in hex ('?' for a
// colour no PC text screen has). SCROLLED counts the lines scrolled off since the
// screen was last erased, WRAPPED the rows that the terminal wrapped onto.
import { readFileSync, writeFileSync } from 'node:fs';
import xterm from '@xterm/headless';
import { cp437ToString, glyphToCp437 } from './cp437.mjs';

const { Terminal } = xterm;
const COLUMNS = 80;
const ROWS = 25;
const ITEM_END = 0x01;
const MORE_ON = 0x04;
const MORE_OFF = 0x05;

// ANSI colour numbers (red = 1) to the PC's (blue = 1).
const PC_OF_ANSI = [0, 4, 2, 6, 1, 5, 3, 7];

export function newTerminal() {
  return new Terminal({ cols: COLUMNS, rows: ROWS, scrollback: 1000, allowProposedApi: true });
}

export function write(term, data) {
  return new Promise((resolve) => term.write(data, resolve));
}

// The PC colours of a cell: bold is the bright half, as a BBS terminal shows it;
// the terminal's default colours are the PC's light grey on black.
function pcColours(cell) {
  let fg = '?';
  let bg = '?';
  if (cell.isFgDefault()) fg = 7;
  else if (cell.isFgPalette() && cell.getFgColor() < 8) fg = PC_OF_ANSI[cell.getFgColor()] + (cell.isBold() ? 8 : 0);
  else if (cell.isFgPalette() && cell.getFgColor() < 16) fg = PC_OF_ANSI[cell.getFgColor() - 8] + 8;
  if (cell.isBgDefault()) bg = 0;
  else if (cell.isBgPalette() && cell.getBgColor() < 8) bg = PC_OF_ANSI[cell.getBgColor()];
  if (cell.isInverse()) [fg, bg] = [bg, fg];
  return [fg, bg];
}

// The visible screen: rows of cells {ch, fg, bg}.
export function readScreen(term) {
  const buffer = term.buffer.active;
  const rows = [];
  let wrapped = 0;
  for (let y = 0; y < ROWS; ++y) {
    const line = buffer.getLine(buffer.baseY + y);
    if (line.isWrapped) ++wrapped;
    const cells = [];
    for (let x = 0; x < COLUMNS; ++x) {
      const cell = line.getCell(x);
      const [fg, bg] = pcColours(cell);
      cells.push({ ch: cell.getChars() || ' ', fg, bg });
    }
    rows.push(cells);
  }
  return { rows, wrapped, column: buffer.cursorX + 1, row: buffer.cursorY + 1 };
}

// Feeds the file and returns its screens, one at each 01h and one at the end.
export async function boardScreens(bytes) {
  const term = newTerminal();
  let scrolled = 0;
  term.onScroll(() => ++scrolled);
  term.parser.registerCsiHandler({ final: 'J' }, () => {
    scrolled = 0;
    return false;  // and the terminal erases as it would
  });
  const screens = [];
  let text = [];
  const flush = async () => {
    await write(term, cp437ToString(text));
    text = [];
  };
  for (const b of bytes) {
    if (b === MORE_ON || b === MORE_OFF) continue;
    if (b === ITEM_END) {
      await flush();
      screens.push({ ...readScreen(term), scrolled });
      continue;
    }
    text.push(b);
  }
  await flush();
  screens.push({ ...readScreen(term), scrolled });
  return screens;
}

// A door's output: UTF-8 text, and a screen read whenever the next one is about
// to be cleared (ESC[H ESC[2J) after anything was drawn, and at the end.
export async function doorScreens(bytes) {
  const term = newTerminal();
  let scrolled = 0;
  term.onScroll(() => ++scrolled);
  term.parser.registerCsiHandler({ final: 'J' }, () => {
    scrolled = 0;
    return false;
  });
  const clear = Buffer.from('\x1b[H\x1b[2J');
  const screens = [];
  let from = 0;
  for (let at = bytes.indexOf(clear); at >= 0; at = bytes.indexOf(clear, at + clear.length)) {
    await write(term, bytes.subarray(from, at));
    from = at;
    if (at > 0 && bytes.subarray(0, at).toString('latin1').replace(/\x1b\[[0-9;]*m/g, '') !== '')
      screens.push({ ...readScreen(term), scrolled });
  }
  await write(term, bytes.subarray(from));
  screens.push({ ...readScreen(term), scrolled });
  return screens;
}

// For each screen of the file as a board feeds it, the cells shown reversed,
// underlined or blinking.
async function printStyles(bytes) {
  const term = newTerminal();
  const out = [];
  let k = 0;
  const count = () => {
    const buffer = term.buffer.active;
    let inverse = 0, underline = 0, blink = 0;
    for (let y = 0; y < ROWS; ++y) {
      const line = buffer.getLine(buffer.baseY + y);
      for (let x = 0; x < COLUMNS; ++x) {
        const cell = line.getCell(x);
        if (cell.isInverse()) ++inverse;
        if (cell.isUnderline()) ++underline;
        if (cell.isBlink()) ++blink;
      }
    }
    out.push(`page ${++k} ${inverse} ${underline} ${blink}`);
  };
  let text = [];
  for (const b of bytes) {
    if (b === MORE_ON || b === MORE_OFF) continue;
    if (b === ITEM_END) {
      await write(term, cp437ToString(text));
      text = [];
      count();
      continue;
    }
    text.push(b);
  }
  await write(term, cp437ToString(text));
  count();
  process.stdout.write(out.join('\n') + '\n');
}

const hex = (c) => (c === '?' ? '?' : c.toString(16));

function printPages(screens) {
  const out = [];
  screens.forEach((s, k) => {
    out.push(`page ${k + 1} ${s.column} ${s.row} ${s.scrolled} ${s.wrapped}`);
    for (const cells of s.rows) {
      out.push(cells.map((c) => c.ch).join(''));
      out.push(cells.map((c) => hex(c.fg)).join(''));
      out.push(cells.map((c) => hex(c.bg)).join(''));
    }
  });
  process.stdout.write(out.join('\n') + '\n');
}

function screenDump(screen) {
  const bytes = [];
  for (const cells of screen.rows) {
    for (const c of cells) {
      const code = glyphToCp437(c.ch);
      if (code === undefined || c.fg === '?' || c.bg === '?') throw new Error(`no PC cell for ${JSON.stringify(c)}`);
      bytes.push(code, c.fg + 16 * c.bg);
    }
  }
  return Buffer.from(bytes);
}

async function main(argv) {
  const [mode, file, page, outFile] = argv;
  if (mode === 'pages' && file) {
    printPages(await boardScreens(readFileSync(file)));
    return 0;
  }
  if (mode === 'count' && file) {
    process.stdout.write(`${(await boardScreens(readFileSync(file))).length - 1}\n`);
    return 0;
  }
  if (mode === 'styles' && file) {
    await printStyles(readFileSync(file));
    return 0;
  }
  if (mode === 'door' && file) {
    printPages(await doorScreens(readFileSync(file)));
    return 0;
  }
  if (mode === 'dump' && file && page && outFile) {
    const screens = await boardScreens(readFileSync(file));
    const screen = screens[Number(page) - 1];
    if (!screen) {
      process.stderr.write(`screens: ${file} has no screen ${page}\n`);
      return 1;
    }
    writeFileSync(outFile, screenDump(screen));
    return 0;
  }
  process.stderr.write('usage: node screens.mjs pages FILE\n       node screens.mjs count FILE\n       node screens.mjs dump FILE N OUT\n' +
    '       node screens.mjs styles FILE\n       node screens.mjs door FILE\n');
  return 2;
}

if (import.meta.url === `file://${process.argv[1]}`) process.exitCode = await main(process.argv.slice(2));
