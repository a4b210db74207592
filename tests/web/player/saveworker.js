// The saves page's worker: the test program of SaveWriter.cpp with the
// stored saves put into MEMFS before main and its commits watched, as the
// player's worker does it for a game.
'use strict';
importScripts('/player/saveflush.js', '/build/web_save_writer.js');

onmessage = ({data}) => {
    const folder = '/talvex/games/' + data.game;
    SaveWriter({
        arguments: [folder],
        preRun: [(module) => {
            module.FS.mkdirTree(folder);
            TalvexSaveFlush.restore(module.FS, folder, data.saves);
            TalvexSaveFlush.watch(module.FS, folder, data.game, (message, transfer) => postMessage(message, transfer),
                data.sab ? new Int32Array(data.sab) : null);
        }],
        print: (text) => postMessage({t: 'console', text}),
        printErr: (text) => postMessage({t: 'console', text: 'stderr: ' + text}),
    });
};
