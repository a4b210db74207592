// The pages' own small test runner: named checks in order, then one report
// POSTed to the runner (run-pages.js).
'use strict';
const PageTest = {
    results: [],
    extra: {},
    async check(name, body) {
        try {
            await body();
            this.results.push({name, ok: true});
        } catch (e) {
            this.results.push({name, ok: false, detail: String(e && e.stack || e)});
        }
    },
    report() {
        return fetch('/report', {method: 'POST', body: JSON.stringify({results: this.results, ...this.extra})});
    },
    equal(actual, expected, what) {
        const a = JSON.stringify(actual);
        const e = JSON.stringify(expected);
        if (a !== e) throw new Error(`${what || 'value'}: got ${a}, expected ${e}`);
    },
    near(actual, expected, tolerance, what) {
        if (!(Math.abs(actual - expected) <= tolerance))
            throw new Error(`${what || 'value'}: got ${actual}, expected ${expected} ± ${tolerance}`);
    },
    async bytes(url) {
        const response = await fetch(url);
        if (!response.ok) throw new Error(url + ': ' + response.status);
        return response.arrayBuffer();
    },
};
