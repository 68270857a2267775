// Writes the page's setupfind.js: the module's bytes as base64 in the variable setupfind_wasm,
// which embedded_wasm.js reads, then emscripten's loader as it was linked. A page opened from
// a file cannot fetch a .wasm.
// Usage: node embed_wasm.cjs MODULE.wasm LOADER.js OUT.js
'use strict';
const fs = require('fs');
const [wasm, loader, out] = process.argv.slice(2);
fs.writeFileSync(out, "var setupfind_wasm = '" + fs.readFileSync(wasm).toString('base64') + "';\n" +
                          fs.readFileSync(loader, 'utf8'));
