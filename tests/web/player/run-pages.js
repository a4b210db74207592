// Runs the pages of this folder (audio.html, saves.html) in headless
// Chromium: serves web/player, this folder, the web build and the sound
// files made here by sox, starts Chromium with a profile folder of its own
// below OUT, takes each page's report and ends Chromium by its pid.
// Usage: node run-pages.js BUILD_WEB OUT
'use strict';
const http = require('node:http');
const fs = require('node:fs');
const path = require('node:path');
const {spawn, execFileSync} = require('node:child_process');

const [buildWeb, out] = process.argv.slice(2).map((p) => path.resolve(p));
if (!buildWeb || !out) {
    console.error('usage: node run-pages.js BUILD_WEB OUT');
    process.exit(2);
}
const root = path.resolve(__dirname, '../../..');
const fixtures = path.join(out, 'fixtures');

// Sound files as Debian's sox writes them: 0.3 s of a 440 Hz tone at half
// the full scale, 44.1 kHz; and a deflated zip of saves from Python's zipfile.
function makeFixtures() {
    fs.rmSync(out, {recursive: true, force: true});
    fs.mkdirSync(fixtures, {recursive: true});
    for (const ext of ['wav', 'ogg', 'flac', 'mp3'])
        execFileSync('sox', ['-n', '-r', '44100', '-c', '2', path.join(fixtures, 'tone.' + ext),
            'synth', '0.3', 'sine', '440', 'vol', '0.5']);
    execFileSync('sox', ['-n', '-r', '44100', '-c', '2', '-b', '16', path.join(fixtures, 'silence.wav'),
        'trim', '0', '0.05']);
    fs.writeFileSync(path.join(fixtures, 'broken.ogg'), 'OggS but nothing that decodes'.repeat(20));
    execFileSync('python3', ['-c', `
import sys, zipfile
with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:
    z.writestr('slot.sav', '[hero]\\nname=Ada\\n' * 40)
    z.writestr('deep/er.sav', 'x=1\\n')
`, path.join(fixtures, 'deflated.zip')]);
}

const TYPES = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const MOUNTS = {
    '/player/': path.join(root, 'web/player'),
    '/test/': __dirname,
    '/build/': buildWeb,
    '/fixtures/': fixtures,
};

function serve(onReport) {
    return http.createServer((request, response) => {
        if (request.method === 'POST' && request.url === '/report') {
            let body = '';
            request.on('data', (chunk) => (body += chunk));
            request.on('end', () => {
                response.end('ok');
                onReport(JSON.parse(body));
            });
            return;
        }
        const url = decodeURIComponent(request.url.split('?')[0]);
        const mount = Object.keys(MOUNTS).find((m) => url.startsWith(m));
        const file = mount && path.join(MOUNTS[mount], path.normalize(url.slice(mount.length)));
        if (!file || !file.startsWith(MOUNTS[mount]) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
            response.writeHead(404);
            response.end();
            return;
        }
        response.writeHead(200, {
            'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
            'Cross-Origin-Opener-Policy': 'same-origin',
            'Cross-Origin-Embedder-Policy': 'require-corp',
            'Cache-Control': 'no-store',
        });
        fs.createReadStream(file).pipe(response);
    });
}

function runPage(server, page) {
    return new Promise((resolve) => {
        const profile = path.join(out, 'profile-' + page.replace(/\W/g, '-'));
        fs.mkdirSync(profile, {recursive: true});
        const url = `http://127.0.0.1:${server.address().port}/test/${page}`;
        // Chromium refuses its sandbox to root; everyone else keeps it.
        const sandbox = process.getuid() === 0 ? ['--no-sandbox'] : [];
        const chromium = spawn('chromium', ['--headless=new', ...sandbox, '--disable-gpu',
            '--no-first-run', '--no-default-browser-check', '--disable-extensions',
            '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`, url],
        // Its crash reports and caches would go below the user's own folders.
        {detached: true, stdio: ['ignore', 'ignore', 'pipe'],
            env: {...process.env, XDG_CONFIG_HOME: path.join(profile, 'config'),
                XDG_CACHE_HOME: path.join(profile, 'cache')}});
        let stderr = '';
        chromium.stderr.on('data', (chunk) => (stderr += chunk));
        const finish = (report) => {
            clearTimeout(timer);
            try {
                process.kill(-chromium.pid, 'SIGKILL');
            } catch (e) {
                // already gone
            }
            resolve(report);
        };
        const timer = setTimeout(() => finish({results: [{name: page + ' reported in time', ok: false,
            detail: 'no report after 60 s; chromium said:\n' + stderr.slice(-2000)}]}), 60000);
        chromium.on('error', (error) => finish({results: [{name: page + ' ran', ok: false,
            detail: 'chromium did not start (scripts/install-deps --for web installs it): ' + error.message}]}));
        server.currentReport = finish;
    });
}

// What another program makes of the exported zip: Python's zipfile.
function checkExport(report) {
    if (!report.exportZip) return [];
    const file = path.join(out, 'export.zip');
    fs.writeFileSync(file, Buffer.from(report.exportZip, 'base64'));
    const listing = execFileSync('python3', ['-c', `
import json, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
bad = z.testzip()
print(json.dumps({'bad': bad, 'files': {n: z.read(n).decode('latin-1') for n in z.namelist()}}))
`, file]).toString();
    const got = JSON.parse(listing);
    const ok = got.bad === null && JSON.stringify(got.files) === JSON.stringify(report.exportExpected);
    return [{name: 'saves: the export opens in Python\'s zipfile with the same files', ok,
        detail: ok ? '' : listing}];
}

async function main() {
    makeFixtures();
    const server = serve((report) => server.currentReport(report));
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    let failed = 0;
    let passed = 0;
    for (const page of ['audio.html', 'saves.html']) {
        const report = await runPage(server, page);
        for (const result of [...report.results, ...checkExport(report)]) {
            console.log(`${result.ok ? 'ok  ' : 'FAIL'} ${page}: ${result.name}${result.detail ? '\n     ' + result.detail : ''}`);
            if (result.ok) passed++;
            else failed++;
        }
    }
    server.close();
    console.log(`pages: ${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
}

main();
