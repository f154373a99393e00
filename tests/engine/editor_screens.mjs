// The editor's own screen in the xterm.js engine against tmux's: every byte vs6
// wrote on its terminal, recorded by tmux, is fed to the engine step by step,
// and at each step the engine's cells must equal tmux's cells at the same
// moment, as tmux gives them two ways:
// - capture-pane -e (characters with their colours), read back through a
//   fresh engine. It leaves out the cells at the end of a row that were cleared
//   and never written, whatever background the clearing gave them: there only
//   the character (a blank) is compared;
// - a tmux client attached to the session, whose drawing of the whole screen
//   (recorded too) goes through a second engine: every cell.
//
//   node editor_screens.mjs BYTES CLIENT_BYTES STEP...
//
// Each STEP is NAME:OFFSET:CLIENT_OFFSET:CAPTURE:CURSOR_X:CURSOR_Y: the tour
// step's name, how many bytes vs6 and the client had written when tmux's screen
// was captured, the capture file, and tmux's cursor (0-based). Prints one line
// per step and exits 1 when any step differs.
import { readFileSync } from 'node:fs';
import { newTerminal, write } from './screens.mjs';

const COLUMNS = 80;
const ROWS = 25;

// A colour as it shows: the palette index whatever code chose it (30-37, 90-97
// and 38;5;n all name palette entries), or an RGB value, or the default.
function colour(cell, which) {
  const fg = which === 'fg';
  if (fg ? cell.isFgDefault() : cell.isBgDefault()) return 'default';
  const value = fg ? cell.getFgColor() : cell.getBgColor();
  if (fg ? cell.isFgRGB() : cell.isBgRGB()) return `rgb ${value.toString(16)}`;
  return `palette ${value}`;
}

function cellOf(cell) {
  return {
    ch: cell.getChars() || ' ',
    fg: colour(cell, 'fg'),
    bg: colour(cell, 'bg'),
    bold: cell.isBold(),
    inverse: cell.isInverse(),
    underline: cell.isUnderline(),
    blink: cell.isBlink(),
    dim: cell.isDim(),
  };
}

function cells(term) {
  const buffer = term.buffer.active;
  const rows = [];
  for (let y = 0; y < ROWS; ++y) {
    const line = buffer.getLine(buffer.baseY + y);
    const row = [];
    for (let x = 0; x < COLUMNS; ++x) row.push(cellOf(line.getCell(x)));
    rows.push(row);
  }
  return rows;
}

// A blank's text colour and attributes do not show; a blank is a blank in
// whatever text colour (tmux keeps no text colour for a cell it clears).
function same(a, b) {
  if (a.ch !== b.ch || a.bg !== b.bg || a.inverse !== b.inverse) return false;
  if (a.ch === ' ' && !a.inverse) return true;
  return a.fg === b.fg && a.bold === b.bold && a.underline === b.underline && a.blink === b.blink && a.dim === b.dim;
}

const text = (rows) => rows.map((r, y) => `${String(y + 1).padStart(2)}|${r.map((c) => c.ch).join('')}|`).join('\n');

function compare(got, want, reported) {
  const differences = [];
  for (let y = 0; y < ROWS; ++y) {
    for (let x = 0; x < COLUMNS; ++x) {
      const differs = x < reported[y] ? !same(got[y][x], want[y][x]) : got[y][x].ch !== want[y][x].ch;
      if (differs) {
        differences.push(`  column ${x + 1}, row ${y + 1}: engine ${JSON.stringify(got[y][x])}, tmux ${JSON.stringify(want[y][x])}`);
      }
    }
  }
  return differences;
}

// The capture's rows in a fresh engine, and how many cells of each it holds.
async function captured(file) {
  const term = newTerminal();
  const lines = readFileSync(file, 'utf8').replace(/\n$/, '').split('\n');
  const reported = [];
  for (let y = 0; y < ROWS; ++y) {
    await write(term, lines[y] ?? '');
    reported.push(term.buffer.active.cursorX);
    if (y + 1 < ROWS) await write(term, '\r\n');
  }
  return { rows: cells(term), reported };
}

async function main(argv) {
  const [bytesFile, clientFile, ...steps] = argv;
  if (!bytesFile || !clientFile || steps.length === 0) {
    process.stderr.write('usage: node editor_screens.mjs BYTES CLIENT_BYTES NAME:OFFSET:CLIENT_OFFSET:CAPTURE:X:Y...\n');
    return 2;
  }
  const bytes = readFileSync(bytesFile);
  const clientBytes = readFileSync(clientFile);
  const engine = newTerminal();
  const client = newTerminal();
  let fed = 0;
  let clientFed = 0;
  let failed = false;
  const whole = Array(ROWS).fill(COLUMNS);
  for (const step of steps) {
    const [name, offset, clientOffset, captureFile, cursorX, cursorY] = step.split(':');
    // The recordings hold UTF-8 cut anywhere; the engine's decoder keeps a
    // partial character for the next write, as a terminal does.
    await write(engine, bytes.subarray(fed, Number(offset)));
    fed = Number(offset);
    await write(client, clientBytes.subarray(clientFed, Number(clientOffset)));
    clientFed = Number(clientOffset);

    const got = cells(engine);
    const capture = await captured(captureFile);
    const byCapture = compare(got, capture.rows, capture.reported).map((d) => `${d} (capture-pane)`);
    const byClient = compare(got, cells(client), whole).map((d) => `${d} (client)`);
    const differences = [...byCapture.slice(0, 5), ...byClient.slice(0, 5)];
    const buffer = engine.buffer.active;
    const cursor = `${buffer.cursorX}:${buffer.cursorY}`;
    if (cursor !== `${cursorX}:${cursorY}`) differences.push(`  cursor: engine ${cursor}, tmux ${cursorX}:${cursorY}`);
    if (differences.length === 0) {
      console.log(`ok ${name}`);
      continue;
    }
    failed = true;
    console.log(`FAIL ${name}: ${byCapture.length} cells differ from capture-pane's, ${byClient.length} from the client's`);
    console.log(differences.join('\n'));
    console.log(`--- engine:\n${text(got)}\n--- tmux:\n${text(capture.rows)}`);
  }
  return failed ? 1 : 0;
}

process.exitCode = await main(process.argv.slice(2));
