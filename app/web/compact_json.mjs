// Copies each JSON file given into a folder, with the whitespace between its tokens left out:
// the page downloads its scenes a third smaller, and every string and number in them stays as it
// was written, byte for byte.
//   node compact_json.mjs FROM_FOLDER TO_FOLDER FILE...   (FILEs under FROM_FOLDER)

import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, relative } from 'node:path';

function compact(text) {
  let out = '';
  let inString = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (inString) {
      out += c;
      if (c === '\\') out += text[++i];
      else if (c === '"') inString = false;
    } else if (c === '"') {
      inString = true;
      out += c;
    } else if (c !== ' ' && c !== '\t' && c !== '\n' && c !== '\r') {
      out += c;
    }
  }
  return out;
}

const [from, to, ...files] = process.argv.slice(2);
for (const file of files) {
  const target = join(to, relative(from, file));
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(target, compact(readFileSync(file, 'utf8')));
}
