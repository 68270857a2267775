// Writes the page's setupfind.js: the module's bytes as base64 in the variable setupfind_wasm,
// and the worker's script (emscripten's loader as it was linked, then worker.js) as text in
// setupfind_worker. A page opened from a file can neither fetch a .wasm nor start a worker
// from a file, so the page compiles the bytes itself and starts its worker from that text.
// Usage: node embed_wasm.cjs MODULE.wasm LOADER.js WORKER.js OUT.js
'use strict';
const fs = require('fs');
const [wasm, loader, worker, out] = process.argv.slice(2);
const worker_text = fs.readFileSync(loader, 'utf8') + '\n' + fs.readFileSync(worker, 'utf8');
fs.writeFileSync(out, "var setupfind_wasm = '" + fs.readFileSync(wasm).toString('base64') + "';\n" +
                          'var setupfind_worker = ' + JSON.stringify(worker_text) + ';\n');
