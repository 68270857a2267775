// Linked into setupfind.js, the loader: hands the page the module's bytes, which the build puts
// in front of the loader as base64 in setupfind_wasm (embed_wasm.cjs), so that the page
// compiles them once and makes every later instance from the compiled module, without
// fetching anything. The page gives them to the loader through its instantiateWasm setting.
Module['embedded_wasm'] = function () {
    var text = atob(setupfind_wasm);
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i)
        bytes[i] = text.charCodeAt(i);
    return bytes;
};
