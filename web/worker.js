// The program's side of the page, run in a Web Worker so that the page's own thread stays free
// for the form: for each run the page posts (its arguments, standard input and files, and the
// compiled module), it makes a fresh instance of setupfind, calls its main once and posts back
// what the program wrote and its exit status. The build puts emscripten's loader, which
// defines create_setupfind, in front of this file in the worker's script (embed_wasm.cjs).
'use strict';

// Bytes a program writes, collected one at a time as the C library hands them over.
class byte_sink {
    constructor() {
        this.bytes = new Uint8Array(4096);
        this.length = 0;
    }
    put(b) {
        if (this.length === this.bytes.length) {
            const grown = new Uint8Array(this.bytes.length * 2);
            grown.set(this.bytes);
            this.bytes = grown;
        }
        this.bytes[this.length++] = b & 255;
    }
    take() { return this.bytes.slice(0, this.length); }
}

// One run in a fresh instance: the program keeps its state in static arrays and ends with
// exit(), so an instance serves one run. files is a list of [name, bytes].
async function run_setupfind(module, args, stdin_bytes, files) {
    const out = new byte_sink();
    const err = new byte_sink();
    let next = 0;
    let status = null;
    const config = {
        noInitialRun: true,
        stdin: () => (next < stdin_bytes.length ? stdin_bytes[next++] : null),
        stdout: (b) => out.put(b),
        stderr: (b) => err.put(b),
        onExit: (code) => { status = code; },
        print: () => {},
        printErr: () => {},
        instantiateWasm: (imports, receive) => {
            WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
            return {};
        },
    };
    const started = performance.now();
    const program = await create_setupfind(config);
    program.FS.mkdir('/in');
    for (const [name, bytes] of files) {
        const slash = name.lastIndexOf('/');
        if (slash > 0)
            program.FS.mkdirTree('/in/' + name.slice(0, slash));
        program.FS.writeFile('/in/' + name, bytes);
    }
    program.FS.chdir('/in');
    let returned;
    try {
        returned = program.callMain([...args]);  // a copy: callMain may change the array it is given
    } catch (e) {
        for (const b of new TextEncoder().encode('setupfind stopped: ' + e + '\n'))
            err.put(b);
    }
    const ms = performance.now() - started;
    return {stdout: out.take(), stderr: err.take(), status: status ?? returned, ms};
}

self.onmessage = async (event) => {
    const {id, module, args, stdin, files} = event.data;
    const answer = await run_setupfind(module, args, stdin, files);
    self.postMessage({id, ...answer}, [answer.stdout.buffer, answer.stderr.buffer]);
};
