ExitMessage('first');
