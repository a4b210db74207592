// The browser script host's JavaScript side (linked with --pre-js): the
// game's scripts run in this JavaScript engine, classic (sloppy) scripts
// evaluated by indirect eval, each named by a sourceURL comment so that
// stacks give their file and line.
//
// Every host has global bindings of its own (natives, constants and what
// its scripts declare). The worker has one global object, so the bindings
// of the host that runs are the ones in it: when another host starts to
// run, the running host's own properties of the global are taken out and
// kept with it, and the other host's are put in (eval-declared globals are
// configurable, so they can be).
//
// Values a native sees are slots of `stack`; a native call's frame is the
// slots from its base on, released when the native returns.
var TalvexScripts = (function () {
  'use strict';
  const G = globalThis;
  // Thrown to end a script that a native ended (natively a native that
  // returns false without an exception ends the script uncatchably).
  const STOP = Object.freeze({ toString() { return 'the script ended'; } });
  const NONE = {};
  const stack = [undefined];
  const frames = [];
  const hosts = new Map(); // number -> {bindings: Map(key -> descriptor)}
  let active = 0; // the host whose bindings are in the global
  let baseline = null; // the global's own properties before any host
  const scriptNames = []; // sourceURL names, by number
  const scriptNumbers = new Map();
  const resources = new WeakMap(); // object -> record
  const hostResources = new Map(); // host -> Set of records
  const methodTables = new Map(); // `${host}:${table}` -> [[name, function]]
  let defining = null; // the object DefineMethodsObject is filling
  let shared = null;
  let lastThrow = null; // {value, script, line} of the last instrumented throw
  let out = '';
  // The last error `fail` described, read back field by field.
  let described = null;
  const registry = typeof FinalizationRegistry === 'function'
    ? new FinalizationRegistry((record) => finalize(record)) : null;
  const parser = typeof TalvexAcorn !== 'undefined' ? TalvexAcorn : null;

  function frame() { return frames[frames.length - 1]; }
  function isObject(v) { return (typeof v === 'object' && v !== null) || typeof v === 'function'; }
  function isErrorObject(v) {
    return isObject(v) && Object.prototype.toString.call(v) === '[object Error]';
  }

  // --- Global bindings per host ------------------------------------------
  function sameDescriptor(a, b) {
    return a.value === b.value && a.get === b.get && a.set === b.set &&
      a.writable === b.writable && a.enumerable === b.enumerable &&
      a.configurable === b.configurable;
  }
  function takeOut(bindings) {
    for (const key of Reflect.ownKeys(G)) {
      const now = Object.getOwnPropertyDescriptor(G, key);
      const before = baseline.get(key);
      if (before && sameDescriptor(before, now))
        continue;
      if (!now.configurable)
        continue; // stays in the global for every host
      if (bindings)
        bindings.set(key, now);
      if (before)
        Object.defineProperty(G, key, before);
      else
        delete G[key];
    }
  }
  function putIn(bindings) {
    for (const entry of bindings)
      Object.defineProperty(G, entry[0], entry[1]);
    bindings.clear();
  }
  function enter(host) {
    if (host === active)
      return;
    if (active !== 0)
      takeOut(hosts.has(active) ? hosts.get(active).bindings : null);
    active = 0;
    if (hosts.has(host)) {
      putIn(hosts.get(host).bindings);
      active = host;
    }
  }
  // Runs `body` with `host`'s bindings in the global, then gives the global
  // back to the host that ran before.
  function within(host, body) {
    const previous = active;
    enter(host);
    try {
      return body();
    } finally {
      if (previous !== 0 && hosts.has(previous))
        enter(previous);
    }
  }

  // --- Script positions ----------------------------------------------------
  const FRAME = /(?:\(|\s)([^()\s]+):(\d+):(\d+)\)?\s*$/;
  // The innermost frame of an evaluated script in a stack text.
  function scriptFrame(stackText) {
    if (typeof stackText !== 'string')
      return null;
    for (const line of stackText.split('\n')) {
      const m = FRAME.exec(line);
      if (m && scriptNumbers.has(m[1]))
        return { file: m[1], line: Number(m[2]) };
    }
    return null;
  }
  function callerFrame() {
    const limit = Error.stackTraceLimit;
    Error.stackTraceLimit = 200;
    const text = new Error().stack;
    Error.stackTraceLimit = limit;
    return scriptFrame(text);
  }

  // --- Evaluation ----------------------------------------------------------
  function walk(node, visit) {
    if (!node || typeof node.type !== 'string')
      return;
    visit(node);
    for (const key in node) {
      const child = node[key];
      if (Array.isArray(child)) {
        for (const c of child)
          if (c && typeof c === 'object')
            walk(c, visit);
      } else if (child && typeof child === 'object' && key !== 'loc') {
        walk(child, visit);
      }
    }
  }
  // The text with every `throw x` recording its place (a thrown value that
  // is no error object carries none), or the parser's complaint.
  function prepare(text, script) {
    if (!parser)
      return { text };
    let tree;
    try {
      tree = parser.parse(text, { ecmaVersion: 'latest', sourceType: 'script', locations: true,
                                  allowReturnOutsideFunction: false, allowHashBang: true });
    } catch (error) {
      return { text, syntax: error };
    }
    const throws = [];
    walk(tree, (node) => { if (node.type === 'ThrowStatement') throws.push(node); });
    throws.sort((a, b) => b.argument.start - a.argument.start);
    for (const node of throws) {
      const arg = node.argument;
      text = text.slice(0, arg.start) + '__talvexThrow((' + text.slice(arg.start, arg.end) + '),' +
        script + ',' + node.loc.start.line + ')' + text.slice(arg.end);
    }
    return { text };
  }
  const syntaxPlaces = new WeakMap(); // error -> {file, line, source, offset}
  function evaluate(text, name) {
    let script = 0;
    if (name !== '') {
      if (!scriptNumbers.has(name)) {
        scriptNumbers.set(name, scriptNames.length);
        scriptNames.push(name);
      }
      script = scriptNumbers.get(name);
    }
    const prepared = name !== '' ? prepare(text, script) : { text };
    const source = name !== '' ? prepared.text + '\n//# sourceURL=' + name : prepared.text;
    try {
      return (0, eval)(source);
    } catch (error) {
      // A syntax error of this text (not one its code threw while running):
      // the parser found it, or no frame of the text ran.
      const ranHere = typeof error.stack === 'string' && error.stack.indexOf('(' + name + ':') >= 0;
      if (error instanceof SyntaxError && name !== '' && (prepared.syntax || !ranHere)) {
        const place = { file: name, line: 0, source: '', offset: 0 };
        const found = prepared.syntax;
        if (found && found.loc) {
          place.line = found.loc.line;
          place.source = text.split(/\r\n|\r|\n/)[found.loc.line - 1] || '';
          place.offset = found.loc.column;
        }
        syntaxPlaces.set(error, place);
      }
      throw error;
    }
  }

  // The error text the native host gives: an error object as String() makes
  // it, any other value as an uncaught exception.
  function describe(error) {
    let message;
    try {
      message = isErrorObject(error) ? String(error) : 'uncaught exception: ' + String(error);
    } catch (e) {
      message = 'unknown error';
    }
    let place = isObject(error) ? syntaxPlaces.get(error) : undefined;
    if (!place && !isErrorObject(error) && lastThrow && Object.is(lastThrow.value, error))
      place = { file: scriptNames[lastThrow.script], line: lastThrow.line };
    if (!place && isErrorObject(error))
      place = scriptFrame(error.stack);
    place = place || { file: '', line: 0 };
    return { message, file: place.file, line: place.line, source: place.source || '',
             offset: place.offset || 0 };
  }

  // --- Natives -------------------------------------------------------------
  function callNative(id, host, self, args) {
    const base = stack.length;
    stack.push(self);
    for (let i = 0; i < args.length; ++i)
      stack.push(args[i]);
    const f = { result: undefined, pending: NONE };
    frames.push(f);
    // A native may run another host's script (a map script it loads, a
    // game function); the calling script gets its own bindings back.
    const running = active;
    let ok;
    try {
      ok = Module['_tv_call_native'](id, host, base, args.length);
    } finally {
      frames.pop();
      stack.length = base;
      if (active !== running && hosts.has(running))
        enter(running);
    }
    if (!ok)
      throw f.pending !== NONE ? f.pending : STOP;
    return f.result;
  }
  function makeNative(id, host, name, count) {
    const native = function () { return callNative(id, host, this, arguments); };
    Object.defineProperty(native, 'name', { value: name });
    Object.defineProperty(native, 'length', { value: count });
    return native;
  }
  function finalize(record) {
    if (!record.live)
      return;
    record.live = false;
    const owned = hostResources.get(record.host);
    if (owned)
      owned.delete(record);
    Module['_tv_destroy_resource'](record.type, record.resource);
  }

  const api = {
    STOP,
    // Before the first host: what the global holds of its own stays the
    // page's.
    start(virtualClock) {
      if (!baseline) {
        Object.defineProperty(G, '__talvexThrow', {
          value: function (value, script, line) {
            lastThrow = { value, script, line };
            return value;
          }, writable: false, enumerable: false, configurable: false });
        Error.stackTraceLimit = Math.max(Error.stackTraceLimit, 50);
        baseline = new Map();
        for (const key of Reflect.ownKeys(G))
          baseline.set(key, Object.getOwnPropertyDescriptor(G, key));
      }
      if (virtualClock) {
        Math.random = function random() { return Module['_tv_random'](); };
      }
    },
    finish() {
      for (const host of Array.from(hosts.keys()))
        api.dropHost(host);
      shared = null;
      lastThrow = null;
    },
    newHost(host) {
      hosts.set(host, { bindings: new Map() });
      hostResources.set(host, new Set());
      enter(host);
    },
    dropHost(host) {
      const owned = hostResources.get(host);
      if (owned)
        for (const record of Array.from(owned))
          finalize(record);
      hostResources.delete(host);
      if (active === host) {
        takeOut(null);
        active = 0;
      }
      hosts.delete(host);
      for (const key of Array.from(methodTables.keys()))
        if (key.startsWith(host + ':'))
          methodTables.delete(key);
    },
    enter,
    within,
    // 0: ran; 1: an error, described for errorText/errorNumber; 2: a native ended it.
    run(host, name, text) {
      return within(host, () => {
        try {
          evaluate(text, name);
          return 0;
        } catch (error) {
          return api.fail(error);
        }
      });
    },
    evaluateQuietly(text) {
      try {
        (0, eval)(text);
      } catch (e) {
        // the prelude and constants are the engine's own
      }
    },
    fail(error) {
      if (error === STOP)
        return 2;
      described = describe(error);
      return 1;
    },
    errorText(field) { out = described ? String(described[field]) : ''; return out.length; },
    errorNumber(field) { return described ? described[field] | 0 : 0; },
    call(host, name) {
      return within(host, () => {
        const f = G[name];
        if (f === undefined)
          return 3;
        try {
          Reflect.apply(f, G, []);
          return 0;
        } catch (error) {
          return api.fail(error);
        }
      });
    },
    has(host, name) {
      return within(host, () => {
        for (let o = G; o !== null; o = Object.getPrototypeOf(o)) {
          const d = Object.getOwnPropertyDescriptor(o, name);
          if (d)
            return !('value' in d) || d.value !== undefined;
        }
        return false;
      });
    },
    callerPlace() {
      const place = callerFrame();
      out = place ? place.file : '';
      return place ? place.line : 0;
    },
    // Values of the running native's frame.
    value(slot) { return stack[slot]; },
    push(value) { stack.push(value); return stack.length - 1; },
    setResult(value) { frame().result = value; },
    setPending(error) { frame().pending = error; },
    setOut(text) { out = text; return text.length; },
    takeOut() { const t = out; out = ''; return t; },
    isObject,
    // Link: evaluated in the calling host; its value is the call's result.
    link(name, text) {
      try {
        frame().result = evaluate(text, name);
        return true;
      } catch (error) {
        frame().pending = error;
        return false;
      }
    },
    // 0 done, 1 no function, 2 failed.
    callHost(target, name, base, first, count) {
      const args = stack.slice(base + 1 + first, base + 1 + count);
      const f = frame();
      return within(target, () => {
        const fn = G[name];
        if (typeof fn !== 'function')
          return 1;
        try {
          f.result = Reflect.apply(fn, undefined, args);
          return 0;
        } catch (error) {
          f.pending = error;
          return 2;
        }
      });
    },
    defineNative(host, target, name, id, count) {
      const native = makeNative(id, host, name, count);
      const where = target === 0 ? G : defining;
      Object.defineProperty(where, name, { value: native, writable: true, enumerable: false,
                                           configurable: true });
    },
    beginObject(name) {
      defining = {};
      Object.defineProperty(G, name, { value: defining, writable: true, enumerable: false,
                                       configurable: true });
    },
    defineShared(name) {
      if (!shared)
        shared = {};
      Object.defineProperty(G, name, { value: shared, writable: true, enumerable: false,
                                       configurable: true });
    },
    hasMethods(host, table) { return methodTables.has(host + ':' + table); },
    beginMethods(host, table) {
      const list = [];
      methodTables.set(host + ':' + table, list);
      defining = new Proxy({}, {
        defineProperty(t, key, d) { list.push([key, d.value]); return true; },
      });
    },
    newResource(host, table, type, resource) {
      const object = {};
      const methods = table ? methodTables.get(host + ':' + table) : null;
      if (methods)
        for (const method of methods)
          Object.defineProperty(object, method[0], { value: method[1], writable: true,
                                                     enumerable: false, configurable: true });
      const record = { host, type, resource, live: true };
      resources.set(object, record);
      const owned = hostResources.get(host);
      if (owned)
        owned.add(record);
      if (registry)
        registry.register(object, record);
      stack.push(object);
      return stack.length - 1;
    },
    resourceOf(slot, type) {
      const v = stack[slot];
      const record = isObject(v) ? resources.get(v) : undefined;
      return record && record.live && record.type === type ? record.resource : 0;
    },
  };
  return api;
})();
