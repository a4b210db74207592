// a linked file

function Hello() { console.warn('from', 'lib'); }
