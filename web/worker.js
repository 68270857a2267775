// The program's side of the page, run in a Web Worker so that the page's own thread stays free
// for the form: for each run the page posts (its arguments, standard input and files, and the
// compiled module), it makes a fresh instance of setupfind, calls its main once and posts back
// what the program wrote and its exit status. The build puts emscripten's loader, which
// defines create_setupfind, in front of this file in the worker's script (embed_wasm.cjs).
'use strict';

// Standard input, output and error are files of the program's file system, outside its
// folder /in: the C library then reads and writes them a buffer at a time, where a device
// would call into the page for every byte.
const std_files = ['/stdin', '/stdout', '/stderr'];

function open_std_files(fs, stdin_bytes) {
    fs.writeFile(std_files[0], stdin_bytes);
    for (const [fd, flags] of [[0, 'r'], [1, 'w'], [2, 'w']]) {
        fs.close(fs.getStream(fd));
        if (fs.open(std_files[fd], flags).fd !== fd)  // the lowest free descriptor
            throw new Error('standard stream ' + fd + ' not reopened');
    }
}

// One run in a fresh instance: the program keeps its state in static arrays and ends with
// exit(), so an instance serves one run. files is a list of [name, bytes].
async function run_setupfind(module, args, stdin_bytes, files) {
    let status = null;
    const config = {
        noInitialRun: true,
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
    const fs = program.FS;
    open_std_files(fs, stdin_bytes);
    fs.mkdir('/in');
    for (const [name, bytes] of files) {
        const slash = name.lastIndexOf('/');
        if (slash > 0)
            fs.mkdirTree('/in/' + name.slice(0, slash));
        fs.writeFile('/in/' + name, bytes);
    }
    fs.chdir('/in');
    let returned;
    let stopped = '';
    try {
        returned = program.callMain([...args]);  // a copy: callMain may change the array it is given
    } catch (e) {
        stopped = 'setupfind stopped: ' + e + '\n';
    }
    const stderr = fs.readFile(std_files[2]);
    const answer = {stdout: fs.readFile(std_files[1]), status: status ?? returned};
    answer.stderr = stopped === '' ? stderr : concat(stderr, new TextEncoder().encode(stopped));
    answer.ms = performance.now() - started;
    return answer;
}

function concat(a, b) {
    const both = new Uint8Array(a.length + b.length);
    both.set(a);
    both.set(b, a.length);
    return both;
}

// A run that could not be made (no instance, say) is answered with its error.
self.onmessage = async (event) => {
    const {id, module, args, stdin, files} = event.data;
    let answer;
    try {
        answer = await run_setupfind(module, args, stdin, files);
    } catch (e) {
        self.postMessage({id, error: String(e)});
        return;
    }
    self.postMessage({id, ...answer}, [answer.stdout.buffer, answer.stderr.buffer]);
};
