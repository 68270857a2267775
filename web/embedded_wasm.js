// Linked into setupfind.js before the loader: hands the page the module's bytes, embedded in
// this script as a data URI, so that the page compiles them once and makes every later
// instance from the compiled module, without fetching anything.
Module['embedded_wasm'] = function () { return tryParseAsDataURI(wasmBinaryFile); };
