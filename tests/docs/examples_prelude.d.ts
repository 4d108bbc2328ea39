// What the reference's examples take as given: the embedded elements, a
// node from an earlier example and a canvas of the page.
declare const fio: CorvaneFileAccessElement;
declare const si: CorvaneScriptingInterfaceElement;
declare const n: CorvaneNode;
declare const canvas: HTMLCanvasElement;
