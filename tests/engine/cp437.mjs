// Code page 437, the PC's character set: the glyph a CP437 terminal shows for
// each byte from 7Fh up. Bytes below 7Fh are ASCII text or terminal controls.
const upper =
  '⌂' +
  'ÇüéâäàåçêëèïîìÄÅ' +
  'ÉæÆôöòûùÿÖÜ¢£¥₧ƒ' +
  'áíóúñÑªº¿⌐¬½¼¡«»' +
  '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐' +
  '└┴┬├─┼╞╟╚╔╩╦╠═╬╧' +
  '╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩' +
  '≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';

const glyphs = [...upper];
if (glyphs.length !== 129) throw new Error(`CP437 table holds ${glyphs.length} glyphs, not 129`);

// The string a CP437 terminal would show for the bytes; controls pass as they are.
export function cp437ToString(bytes) {
  let s = '';
  for (const b of bytes) s += b >= 0x7f ? glyphs[b - 0x7f] : String.fromCharCode(b);
  return s;
}

// The byte of a glyph, for screen dumps; undefined for a glyph outside the page.
const codes = new Map(glyphs.map((g, i) => [g, 0x7f + i]));
export function glyphToCp437(ch) {
  if (ch.length === 1 && ch.charCodeAt(0) >= 0x20 && ch.charCodeAt(0) < 0x7f) return ch.charCodeAt(0);
  return codes.get(ch);
}
